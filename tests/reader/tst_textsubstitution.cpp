/*
 * Checks that TextSubstitution turns a text into what the voice is given and maps any range of
 * that spoken text back onto the user's text. The spoken text has pronunciation entries replaced,
 * addresses removed when asked, and listed line breaks doubled. The data-driven pair gives each
 * case an original, its entries and address flag, the expected spoken text, and spoken ranges with
 * the original range each must select. The test function builds one substitution per row, compares
 * spokenText(), then calls toOriginal() on every range. Two further tests cover clamping of ranges
 * past either end and the doubled heading break.
 */
#include "textsubstitution.h"

#include <QTest>

// Where the voice's words land in the user's text once the pronunciation list and the
// skipped addresses have changed what the voice is given.
class TestTextSubstitution : public QObject
{
    Q_OBJECT

private slots:
    void mapsSpokenRangesOntoTheOriginal_data();
    void mapsSpokenRangesOntoTheOriginal();
    void rangesOutsideTheSpokenTextStayInside();
    void breaksOfTheStructureAreHeard();
};

namespace {

// Builds an entry by aggregate order: pattern, spoken form, a flag that regex() sets and this
// leaves false, whole word, match case. By default an entry matches whole words only and ignores
// case.
PronunciationEntry word(const QString &pattern, const QString &spokenAs, bool wholeWord = true, bool matchCase = false)
{
    return {pattern, spokenAs, false, wholeWord, matchCase};
}

// Same order as word(): the flag is set, matches are whole words only and case is ignored.
PronunciationEntry regex(const QString &pattern, const QString &spokenAs)
{
    return {pattern, spokenAs, true, true, false};
}

using Entries = QList<PronunciationEntry>;
// Spoken position and length, and the original start and length they must select.
using Mappings = QList<std::array<int, 4>>;

// Shifts every later position by two, so the emoji rows show that positions count UTF-16 units and
// not characters.
const QString Smile = QStringLiteral("\U0001F600"); // two UTF-16 units

} // namespace

// Each mapping row reads spoken start, spoken length, original start, original length; e.g. {7, 3,
// 3, 3} says "Who" at spoken 7 selects "Who" at 3.
void TestTextSubstitution::mapsSpokenRangesOntoTheOriginal_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("skipAddresses");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<Mappings>("mappings");

    // "Dr" becomes "Doctor" (+4): a word of the replacement selects "Dr", later words shift.
    QTest::newRow("lengthen at start") << QStringLiteral("Dr Who came.") << Entries{word("Dr", "Doctor")} << false
                                       << QStringLiteral("Doctor Who came.")
                                       << Mappings{{0, 6, 0, 2}, {2, 3, 0, 2}, {7, 3, 3, 3}, {11, 4, 7, 4}, {0, 16, 0, 12}};
    // Every word inside the replacement selects all of "SQL" (6, 3); "daily." moves back by 21 - 3
    // = 18, from spoken 28 to original 10.
    QTest::newRow("lengthen in the middle into several words")
        << QStringLiteral("I use SQL daily.") << Entries{word("SQL", "sequel query language")} << false
        << QStringLiteral("I use sequel query language daily.")
        << Mappings{{0, 1, 0, 1}, {2, 3, 2, 3}, {6, 6, 6, 3}, {13, 5, 6, 3}, {19, 8, 6, 3}, {28, 5, 10, 5}, {6, 28, 6, 10}};
    // "practitioner" at spoken 17 lies inside the replacement, so it selects "GP" at 9 and not
    // text at its own offset.
    QTest::newRow("lengthen at end") << QStringLiteral("Call the GP") << Entries{word("GP", "general practitioner")}
                                     << false << QStringLiteral("Call the general practitioner")
                                     << Mappings{{5, 3, 5, 3}, {17, 12, 9, 2}, {0, 29, 0, 11}};
    // Even one letter of "org" selects the whole of "organisation"; "met" moves forward by 12 - 3
    // = 9, from 8 to 17.
    QTest::newRow("shorten") << QStringLiteral("The organisation met.") << Entries{word("organisation", "org")}
                             << false << QStringLiteral("The org met.")
                             << Mappings{{0, 3, 0, 3}, {4, 3, 4, 12}, {5, 1, 4, 12}, {8, 3, 17, 3}, {11, 1, 20, 1}};
    // The 15-unit address is gone, so " is ours." starts at original 15; a range from spoken 0
    // does not reach back over removed text at the start.
    QTest::newRow("delete at start") << QStringLiteral("www.example.org is ours.") << Entries{} << true
                                     << QStringLiteral(" is ours.")
                                     << Mappings{{1, 2, 16, 2}, {4, 4, 19, 4}, {0, 9, 15, 9}};
    // The address is 25 units, so "for" moves from 5 to 30; the two spaces at spoken 3 and 4 sit
    // on both sides of the gap and select 3 to 29, address included.
    QTest::newRow("delete in the middle, the sentence reaches across")
        << QStringLiteral("See https://example.org/a?b=1 for more.") << Entries{} << true
        << QStringLiteral("See  for more.")
        << Mappings{{0, 3, 0, 3}, {5, 3, 30, 3}, {9, 4, 34, 4}, {0, 14, 0, 39}, {3, 2, 3, 27}};
    // The address ends before the full stop, so "." at spoken 5 selects "." at original 26.
    QTest::newRow("delete at end, the full stop stays") << QStringLiteral("Mail ann.lee@example.co.uk.") << Entries{}
                                                       << true << QStringLiteral("Mail .")
                                                       << Mappings{{0, 4, 0, 4}, {5, 1, 26, 1}, {0, 6, 0, 27}};
    // "Doctor" (3, 6) selects "Dr" (3, 2); the second emoji moves from 10 to 6 and keeps its
    // length of two.
    QTest::newRow("emoji before and after") << Smile + QStringLiteral(" Dr ") + Smile + QStringLiteral(" ok")
                                            << Entries{word("Dr", "Doctor")} << false
                                            << Smile + QStringLiteral(" Doctor ") + Smile + QStringLiteral(" ok")
                                            << Mappings{{0, 2, 0, 2}, {3, 6, 3, 2}, {10, 2, 6, 2}, {13, 2, 9, 2}};
    // An emoji can be a pattern: "smile" selects the two units at 2, and "it" moves back from 8 to
    // 5.
    QTest::newRow("emoji replaced") << QStringLiteral("I ") + Smile + QStringLiteral(" it") << Entries{word(Smile, "smile")}
                                    << false << QStringLiteral("I smile it")
                                    << Mappings{{2, 5, 2, 2}, {8, 2, 5, 2}};
    // The 8-unit address sits between the emoji, so the second emoji moves from spoken 2 to
    // original 10.
    QTest::newRow("address deleted between emoji") << Smile + QStringLiteral("www.a.io") + Smile << Entries{} << true
                                                   << Smile + Smile << Mappings{{0, 2, 0, 2}, {2, 2, 10, 2}, {0, 4, 0, 12}};
    // Whole word is off, as "A" and "B" touch other letters; a range across both replacements,
    // "yb" at 1, selects "AB".
    QTest::newRow("adjacent matches") << QStringLiteral("ABC") << Entries{word("A", "ay", false), word("B", "bee", false)}
                                      << false << QStringLiteral("aybeeC")
                                      << Mappings{{0, 2, 0, 1}, {2, 3, 1, 1}, {1, 2, 0, 2}, {5, 1, 2, 1}};
    // "New York" starts at 0, before "York City" at 4, so it wins although it is listed second.
    QTest::newRow("overlap: the earlier start wins") << QStringLiteral("New York City")
                                                     << Entries{word("York City", "YC"), word("New York", "NY")} << false
                                                     << QStringLiteral("NY City")
                                                     << Mappings{{0, 2, 0, 8}, {3, 4, 9, 4}};
    // Both entries start at 0; "New York City" is longer and wins, so even "Y" at spoken 1 selects
    // all 13 units.
    QTest::newRow("overlap at one start: the longer wins")
        << QStringLiteral("New York City") << Entries{word("New York", "NY"), word("New York City", "NYC")} << false
        << QStringLiteral("NYC") << Mappings{{0, 3, 0, 13}, {1, 1, 0, 13}};
    QTest::newRow("same match: the earlier entry wins") << QStringLiteral("a cat") << Entries{word("cat", "kitty"), word("cat", "moggy")}
                                                        << false << QStringLiteral("a kitty") << Mappings{{2, 5, 2, 3}};
    // The capture groups fill the replacement "12 to 34"; even "34" at spoken 8 selects the whole
    // match (5, 5), and "now" moves from 14 to 11.
    QTest::newRow("regex with capture groups")
        << QStringLiteral("Room 12-34 now") << Entries{regex("(\\d+)-(\\d+)", "\\1 to \\2")} << false
        << QStringLiteral("Room 12 to 34 now") << Mappings{{5, 2, 5, 5}, {8, 2, 5, 5}, {14, 3, 11, 3}};
    // The escaped backslash pair gives one backslash, and "\0" is kept as written instead of
    // standing for the match, which gives five spoken units.
    QTest::newRow("regex backslash kept") << QStringLiteral("x") << Entries{regex("x", "a\\\\b\\0")} << false
                                          << QStringLiteral("a\\b\\0") << Mappings{{0, 5, 0, 1}};
    // "category" keeps its letters but moves from original 4 to spoken 6, after the first "kitty"
    // (+2).
    QTest::newRow("whole word leaves longer words") << QStringLiteral("cat category cat.") << Entries{word("cat", "kitty")}
                                                    << false << QStringLiteral("kitty category kitty.")
                                                    << Mappings{{6, 8, 4, 8}, {15, 5, 13, 3}, {20, 1, 16, 1}};
    // A same-length replacement inside a word keeps every position, so spoken ranges select the
    // same offsets.
    QTest::newRow("part of a word when asked") << QStringLiteral("category") << Entries{word("cat", "kat", false)} << false
                                               << QStringLiteral("kategory") << Mappings{{0, 8, 0, 8}, {3, 5, 3, 5}};
    // "NASA" matches the lower-case pattern; the second "nah sa" at 11 selects "nasa" at 9.
    QTest::newRow("case ignored") << QStringLiteral("NASA and nasa") << Entries{word("nasa", "nah sa")} << false
                                  << QStringLiteral("nah sa and nah sa") << Mappings{{0, 3, 0, 4}, {7, 3, 5, 3}, {11, 6, 9, 4}};
    // Only the upper-case "US" is replaced; "us" moves from 7 to 18.
    QTest::newRow("case matched") << QStringLiteral("US and us") << Entries{word("US", "United States", true, true)}
                                  << false << QStringLiteral("United States and us")
                                  << Mappings{{7, 6, 0, 2}, {18, 2, 7, 2}};
    // The pattern ends in "+", not a word character, and still matches as a whole word before the
    // full stop.
    QTest::newRow("whole word around punctuation") << QStringLiteral("I like C++.") << Entries{word("C++", "C plus plus")}
                                                   << false << QStringLiteral("I like C plus plus.")
                                                   << Mappings{{7, 1, 7, 3}, {18, 1, 10, 1}};
    // Case folding does not make "ß" equal "ss": only "Straße" is replaced, and "strasse" keeps
    // its offset of 7.
    QTest::newRow("whole word in another script") << QStringLiteral("Straße strasse") << Entries{word("straße", "street")}
                                                  << false << QStringLiteral("street strasse")
                                                  << Mappings{{0, 6, 0, 6}, {7, 7, 7, 7}};
    // An empty replacement is a deletion: the whole spoken text (0, 4) starts at original 3,
    // leaving out the removed "um,".
    QTest::newRow("replaced by nothing") << QStringLiteral("um, yes") << Entries{word("um,", "")} << false
                                         << QStringLiteral(" yes") << Mappings{{1, 3, 4, 3}, {0, 4, 3, 4}};
    // A replacement and an address deletion in one text: the full stop moves from 12 to 23, which
    // is 23 - 12 = 11 = -4 + 15.
    QTest::newRow("address and entry in one text")
        << QStringLiteral("Dr Lee: lee@example.com.") << Entries{word("Dr", "Doctor")} << true
        << QStringLiteral("Doctor Lee: .") << Mappings{{0, 6, 0, 2}, {7, 3, 3, 3}, {12, 1, 23, 1}};
    // With nothing matched and no address, every position maps onto itself.
    QTest::newRow("nothing to replace") << QStringLiteral("Plain text.") << Entries{word("zebra", "horse")} << true
                                        << QStringLiteral("Plain text.") << Mappings{{0, 5, 0, 5}, {6, 5, 6, 5}};
    // An empty text still answers a zero-length range at 0 with an empty range at 0.
    QTest::newRow("empty text") << QString() << Entries{word("a", "b")} << true << QString() << Mappings{{0, 0, 0, 0}};
    // "x*" matches an empty string at every position; those matches are dropped, so nothing is
    // inserted.
    QTest::newRow("empty regex match ignored") << QStringLiteral("ab") << Entries{regex("x*", "y")} << false
                                               << QStringLiteral("ab") << Mappings{{1, 1, 1, 1}};
    // "(" does not compile; the entry is left out and the text is spoken as written.
    QTest::newRow("invalid regex ignored") << QStringLiteral("a(b") << Entries{regex("(", "y")} << false
                                           << QStringLiteral("a(b") << Mappings{{0, 3, 0, 3}};
}

void TestTextSubstitution::mapsSpokenRangesOntoTheOriginal()
{
    QFETCH(QString, original);
    QFETCH(Entries, entries);
    QFETCH(bool, skipAddresses);
    QFETCH(QString, spoken);
    QFETCH(Mappings, mappings);

    const TextSubstitution substitution(original, entries, skipAddresses);
    QCOMPARE(substitution.spokenText(), spoken);
    // The binding takes each array in the order of the Mappings comment: spoken start, spoken
    // length, original start, original length.
    for (const auto &[position, length, start, originalLength] : mappings) {
        const TextSubstitution::Range range = substitution.toOriginal(position, length);
        // The heard text only feeds the failure message below.
        const QString heard = spoken.mid(position, length);
        // On failure the message shows the spoken words, their position, what they selected with
        // its offsets, and what they should have selected.
        QVERIFY2(range == (TextSubstitution::Range{start, originalLength}),
                 qPrintable(QStringLiteral("\"%1\" at %2 selects \"%3\" (%4, %5), not \"%6\"")
                                .arg(heard)
                                .arg(position)
                                .arg(original.mid(range.start, range.length))
                                .arg(range.start)
                                .arg(range.length)
                                .arg(original.mid(start, originalLength))));
    }
}

// Engines report the end of the text, or a little past it; the highlight stays on the text.
void TestTextSubstitution::rangesOutsideTheSpokenTextStayInside()
{
    const TextSubstitution substitution(QStringLiteral("Dr Who www.a.org"), {word("Dr", "Doctor")}, true);
    QCOMPARE(substitution.spokenText(), QStringLiteral("Doctor Who "));
    // The end of the spoken text maps to the end of the original, past the removed address.
    QCOMPARE(substitution.toOriginal(11, 0), (TextSubstitution::Range{16, 0}));
    // The range is cut at spoken 11, so only "o " at 9 remains and selects "o " at 5, without the
    // removed address.
    QCOMPARE(substitution.toOriginal(9, 10), (TextSubstitution::Range{5, 2}));
    // Both ends are clamped to 0, which leaves an empty range at the start.
    QCOMPARE(substitution.toOriginal(-3, 2), (TextSubstitution::Range{0, 0}));
    // A start past the spoken end maps, like the end itself, to the original end with no length.
    QCOMPARE(substitution.toOriginal(40, 2), (TextSubstitution::Range{16, 0}));
}

// A heading's line break is doubled for the voice, which ends a sentence at a blank line
// only; the words after it still land on the written text.
void TestTextSubstitution::breaksOfTheStructureAreHeard()
{
    // The last argument lists original positions of breaks to double: 11 is the newline after
    // "Quiet river"; the newline at 23 is not listed and stays single.
    const TextSubstitution substitution(QStringLiteral("Quiet river\nThe GP runs\nslowly"), {word("GP", "doctor")}, false, {11});
    QCOMPARE(substitution.spokenText(), QStringLiteral("Quiet river\n\nThe doctor runs\nslowly"));
    QCOMPARE(substitution.toOriginal(6, 5), (TextSubstitution::Range{6, 5}));
    // Words after the extra newline move by one: "The" at spoken 13 is at original 12.
    QCOMPARE(substitution.toOriginal(13, 3), (TextSubstitution::Range{12, 3}));
    // "doctor" (17, 6) selects "GP" at 16; "runs" then moves by 1 + 4 = 5, from 24 to 19.
    QCOMPARE(substitution.toOriginal(17, 6), (TextSubstitution::Range{16, 2}));
    QCOMPARE(substitution.toOriginal(24, 4), (TextSubstitution::Range{19, 4}));
}

QTEST_APPLESS_MAIN(TestTextSubstitution)
#include "tst_textsubstitution.moc"
