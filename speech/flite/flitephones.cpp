#include "flitephones.h"

#include "phoneset.h"

#include <algorithm>
#include <iterator>

namespace FlitePhones {

namespace {

struct Alias
{
    const char *flite;
    const char *phone;
};

// Flite's names that differ from the phone set's; the rest are the same.
constexpr Alias aliases[] = {
    {"pau", "_"}, {"h#", "_"}, {"brth", "_"}, {"hh", "h"}, {"axr", "er"}, {"el", "l"},
    {"em", "m"}, {"en", "n"}, {"nx", "n"}, {"dx", "d"}, {"ix", "ih"},
};

} // namespace

int phoneFromName(QByteArrayView name)
{
    const auto alias = std::find_if(std::begin(aliases), std::end(aliases),
                                    [name](const Alias &entry) { return name == QByteArrayView(entry.flite); });
    return PhoneSet::phoneFromName(alias != std::end(aliases) ? QByteArrayView(alias->phone) : name);
}

} // namespace FlitePhones
