#include "search/ButtonSearch.h"

namespace {

// Lower case, composed: canonically equivalent spellings compare equal.
QString folded(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

QList<SearchResults> searchButtons(const QList<GroupData>& groups, const QString& searchFor)
{
    QList<SearchResults> results;
    const QString s = folded(searchFor);
    // Every text contains the empty one; a search for nothing finds nothing.
    if (s.isEmpty())
        return results;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const auto& buttons = groups.at(g).buttons;
        for (qsizetype b = 0; b < buttons.size(); ++b) {
            const ButtonData& button = buttons.at(b);
            if (folded(button.name).contains(s) || folded(button.text).contains(s))
                results.append({int(g), int(b)});
        }
    }
    return results;
}

bool hitExists(const QList<GroupData>& groups, const SearchResults& hit)
{
    return hit.group >= 0 && hit.group < groups.size() && hit.button >= 0 &&
           hit.button < groups.at(hit.group).buttons.size();
}
