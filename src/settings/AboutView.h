#pragma once

#include <QWidget>

// The content of the window "About Zembrane": the program's picture, name, the link to its web
// site, its version and notice, and "OK", which closes this window only.
class AboutView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutView(QWidget* parent = nullptr);

    // The address behind the link.
    static QString websiteAddress();

protected:
    void showEvent(QShowEvent* event) override;
};
