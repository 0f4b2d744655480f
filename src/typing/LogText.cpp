/*
 * Counts variable values being typed inside one another, so quotedForLog() withholds text until
 * the outermost VariableTextScope has ended.
 */
#include "typing/LogText.h"

namespace {
int variableTextDepth = 0;
} // namespace

VariableTextScope::VariableTextScope()
{
    ++variableTextDepth;
}

VariableTextScope::~VariableTextScope()
{
    --variableTextDepth;
}

bool typingVariableText()
{
    return variableTextDepth > 0;
}

QString quotedForLog(const QString& text)
{
    if (typingVariableText())
        return QStringLiteral("(%1 characters)").arg(text.size());
    return u'\'' + text + u'\'';
}
