#include "model/Records.h"

QDateTime distantPast()
{
    // Year 0000 of ISO 8601, which QDate calls -1.
    return QDateTime(QDate(-1, 12, 30), QTime(0, 0), Qt::UTC);
}
