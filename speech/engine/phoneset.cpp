/*
 * Maps the 49 phone ids to their names and visemes through one table indexed from 1. Id 0 means no
 * phone, and a lookup out of range gives 0 or an empty name.
 */
#include "phoneset.h"

#include <algorithm>
#include <iterator>

namespace PhoneSet {

namespace {

struct Phone
{
    const char *name;
    int viseme; // 0 (silence) for punctuation and pauses
};

// The phones by id, from 1.
constexpr Phone phones[] = {
    {"-", 0}, {"!", 0}, {"&", 0}, {",", 0}, {".", 0}, {"?", 0}, {"_", 0}, {"1", 0}, {"2", 0},
    {"aa", 2}, {"ae", 1}, {"ah", 1}, {"ao", 3}, {"aw", 9}, {"ax", 1}, {"ay", 11},
    {"b", 21}, {"ch", 16}, {"d", 19}, {"dh", 17}, {"eh", 4}, {"er", 5}, {"ey", 4},
    {"f", 18}, {"g", 20}, {"h", 12}, {"ih", 6}, {"iy", 6}, {"jh", 16}, {"k", 20},
    {"l", 14}, {"m", 21}, {"n", 19}, {"ng", 20}, {"ow", 8}, {"oy", 10}, {"p", 21},
    {"r", 13}, {"s", 15}, {"sh", 16}, {"t", 19}, {"th", 17}, {"uh", 4}, {"uw", 7},
    {"v", 18}, {"w", 7}, {"y", 6}, {"z", 15}, {"zh", 16},
};
// Keeps the table and PhoneCount in step, so the range checks below cover exactly the table's
// entries.
static_assert(std::size(phones) == PhoneCount);

} // namespace

int phoneFromName(QByteArrayView name)
{
    const auto match = std::find_if(std::begin(phones), std::end(phones),
                                    [name](const Phone &phone) { return name == QByteArrayView(phone.name); });
    // A linear search in which an unknown name gives 0; e.g. "aa", the tenth entry, gives 10.
    return match == std::end(phones) ? 0 : int(match - std::begin(phones)) + 1;
}

QString phoneName(int phone)
{
    return phone >= 1 && phone <= PhoneCount ? QString::fromLatin1(phones[phone - 1].name) : QString();
}

int visemeFromPhone(int phone)
{
    return phone >= 1 && phone <= PhoneCount ? phones[phone - 1].viseme : 0;
}

} // namespace PhoneSet
