#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One entry of the catalogue of insertable commands.
struct FuncData
{
    QString name; // the label in the editor's sidebar
    QString desc; // its help text
    QString text; // the command text the editor inserts
    friend bool operator==(const FuncData&, const FuncData&) = default;
};

size_t qHash(const FuncData& entry, size_t seed = 0);

// The catalogue, filled once at start-up and never changed afterwards.
extern QList<FuncData> funcList;

// Appends the catalogue's entries to funcList in their fixed order (it does not clear it first).
void loadFuncList();
