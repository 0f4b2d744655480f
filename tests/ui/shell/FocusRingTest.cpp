#include "TestApp.h"
#include "shell/NoFocusRingStyle.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A line edit's frame as the style draws it, with or without the focus.
QImage lineEditFrame(QStyle& style, bool focused)
{
    QLineEdit field;
    field.resize(120, 24);
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = QRect(0, 0, 120, 24);
    option.lineWidth = 1;
    option.state.setFlag(QStyle::State_HasFocus, focused);
    QImage image(120, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
    return image;
}

TEST(FocusRing, TextFieldsDrawNone)
{
    testApp();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    // The style underneath marks the focused field...
    ASSERT_NE(lineEditFrame(*fusion, true), lineEditFrame(*fusion, false));
    // ...ours does not.
    NoFocusRingStyle style(QStringLiteral("Fusion"));
    EXPECT_EQ(lineEditFrame(style, true), lineEditFrame(style, false));
}

} // namespace
