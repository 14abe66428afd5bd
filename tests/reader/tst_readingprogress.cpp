/*
 * Tests the reading status line and the saved reading places. The pure parts, TextSentences,
 * SentenceBreaks, ReadingProgress::formatDuration and ReadingPlaces, are driven directly with
 * fixed text, while the status line and resumed reading run through a ReaderFixture started per
 * test with its own config text. Shared sample text of four sentences, with the start offsets of
 * the second and third, gives fixed points to wait for and compare against. cleanup stops any
 * reading before the fixture goes, and placeIsKeptAndOffered restarts the reader from the config
 * the first run saved.
 */
#include "documentopener.h"
#include "readerfixture.h"
#include "readingplaces.h"
#include "readingprogress.h"
#include "sentencebreaks.h"
#include "spokentexthighlighter.h"
#include "testenvironment.h"
#include "textsentences.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

// The status line under the text, and the place kept where reading stopped.
class TestReadingProgress : public QObject
{
    Q_OBJECT

private slots:
    // Stops speech before the fixture is destroyed and clears w, so a test whose start failed
    // leaves nothing for the next cleanup to touch.
    void cleanup();
    void sentencesOfAText_data();
    void sentencesOfAText();
    void sentencesOfADocument_data();
    void sentencesOfADocument();
    void durations_data();
    void durations();
    void statusLineFollowsTheReading();
    void timeLeftHoldsSteadyThroughSkipAndBack();
    void placesHoldForTheirTextOnly();
    void placeIsKeptAndOffered_data();
    void placeIsKeptAndOffered();

private:
    // Replaces the fixture with one built from configDat; on failure w is left as it was.
    bool start(const QByteArray &configDat);
    // Waits up to 20 seconds until the given sentence is the current one and its highlight has a
    // selection, so the status line has had the sentence's update.
    bool waitForSentence(int start);

    // Owns the running reader; replaced by each start call.
    std::unique_ptr<ReaderFixture> m_reader;
    // Borrowed from m_reader's window and cleared in cleanup.
    TfrmBrowser *w = nullptr;
};

namespace {

// S1 to S3 end in ". " so each following sentence starts right after it; offsets of later
// sentences are sums of earlier lengths.
const QString S1 = QStringLiteral("The first sentence is here to start the reading with a few plain words. ");
const QString S2 = QStringLiteral("The second sentence is long enough to take more than one second to say aloud. ");
const QString S3 = QStringLiteral("The third sentence also runs on for a good while before it comes to its end. ");
const QString S4 = QStringLiteral("The fourth and last sentence closes the text.");
const QString Text = S1 + S2 + S3 + S4;
// S2Start is S1's length, where the second sentence begins; S3Start adds S2's length.
const int S2Start = int(S1.size());
const int S3Start = int(S1.size() + S2.size());

} // namespace

void TestReadingProgress::cleanup()
{
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

bool TestReadingProgress::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>(configDat);
    if (!m_reader->start())
        return false;
    w = m_reader->window();
    return true;
}

bool TestReadingProgress::waitForSentence(int start)
{
    // Sentence starts are offsets into the text, so start must be one of the values from the
    // sample, like S2Start.
    return QTest::qWaitFor([&] { return w->FSentenceStart() == start && w->spokenText()->italicText().hasSelection(); },
                           20000);
}

void TestReadingProgress::sentencesOfAText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("starts");
    // Offsets count UTF-16 units, as in "One line\nwrapped. Next.": "One line\n" is 9 and
    // "wrapped. " is 9, so Next starts at 18, a single newline not being a break.
    QTest::newRow("empty") << QString() << QList<int>{};
    QTest::newRow("two sentences") << QStringLiteral("One. Two.") << QList<int>{0, 5};
    QTest::newRow("line wrapped in mid-sentence") << QStringLiteral("One line\nwrapped. Next.") << QList<int>{0, 18};
    // A blank line ends a sentence: "Title\n\n" is 7 long, and "Body text. " adds 11, giving 18.
    QTest::newRow("paragraphs") << QStringLiteral("Title\n\nBody text. More!") << QList<int>{0, 7, 18};
    QTest::newRow("white space after the last") << QStringLiteral("One.   \n\n  ") << QList<int>{0};
    QTest::newRow("question and exclamation") << QStringLiteral("Why? Because! Yes.") << QList<int>{0, 5, 14};
    // The emoji is two UTF-16 units, so "Then" starts at 2 + 1 + 7 + 1 = 11.
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600 smiles. Then?") << QList<int>{0, 11};
    // Longer than the window a book is read in, a megabyte.
    const QString unit = QStringLiteral("The reader reads this sentence\nto its end. And this one too! ");
    QString book;
    QList<int> bookStarts;
    // Repeats the unit until the text is at least three mebibytes of characters, recording two
    // starts per unit: its own start and where "And" begins in it.
    while (book.size() < 3 * 1024 * 1024) {
        bookStarts << int(book.size()) << int(book.size() + unit.indexOf(QLatin1String("And")));
        book += unit;
    }
    QTest::newRow("a book") << book << bookStarts;
    // 300000 copies of "word " give 1,500,000 characters before the first sentence ends, so only
    // the start 0 and "Next" must be found.
    const QString endless = QStringLiteral("word ").repeated(300000) + QStringLiteral("end. Next one.");
    QTest::newRow("one sentence through a whole window") << endless << QList<int>{0, int(endless.indexOf(QLatin1String("Next")))};
}

void TestReadingProgress::sentencesOfAText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, starts);
    const TextSentences sentences(text);
    QCOMPARE(sentences.starts(), starts);
    // For the first two starts, e.g. 0 and 5 in "One. Two.", indexAt(4) is 0 and indexAt(5) is 1,
    // while startBefore(5) is 0 and startBefore(6) is 5.
    if (starts.size() >= 2) {
        QCOMPARE(sentences.indexAt(starts.at(1) - 1), 0);
        QCOMPARE(sentences.indexAt(starts.at(1)), 1);
        QCOMPARE(sentences.startBefore(starts.at(1)), 0);
        QCOMPARE(sentences.startBefore(starts.at(1) + 1), starts.at(1));
    }
}

void TestReadingProgress::sentencesOfADocument_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("sentences");
    // A heading, a list item, a table cell and a paragraph end a sentence whatever their punctuation.
    QTest::newRow("heading, list, paragraph and table")
        << QStringLiteral("<h1>Quiet river</h1><p>The water runs slowly. It turns at the mill</p>"
                          "<ul><li>Stones</li><li>Reeds and rushes</li></ul>"
                          "<table><tr><td>Depth</td><td>Two metres</td></tr></table><p>The end.</p>")
        << QStringLiteral("html")
        << QStringList{QStringLiteral("Quiet river"), QStringLiteral("The water runs slowly."), QStringLiteral("It turns at the mill"),
                       QStringLiteral("Stones"), QStringLiteral("Reeds and rushes"), QStringLiteral("Depth"),
                       QStringLiteral("Two metres"), QStringLiteral("The end.")};
    QTest::newRow("line break inside a paragraph")
        << QStringLiteral("<p>Roses are red<br>violets are blue</p><p>Next</p>") << QStringLiteral("html")
        << QStringList{QStringLiteral("Roses are red\nviolets are blue"), QStringLiteral("Next")};
    QTest::newRow("markdown") << QStringLiteral("# Notes\n\nA paragraph\nwrapped in the file\n\n- one\n- two\n")
                              << QStringLiteral("markdown")
                              << QStringList{QStringLiteral("Notes"), QStringLiteral("A paragraph wrapped in the file"),
                                             QStringLiteral("one"), QStringLiteral("two")};
    // Lines of plain text are wrapped in mid-sentence; a blank line ends a paragraph.
    QTest::newRow("plain text") << QStringLiteral("A line\nwrapped here\n\nNext paragraph") << QStringLiteral("plain")
                                << QStringList{QStringLiteral("A line\nwrapped here"), QStringLiteral("Next paragraph")};
}

void TestReadingProgress::sentencesOfADocument()
{
    QFETCH(QString, markup);
    QFETCH(QString, format);
    QFETCH(QStringList, sentences);
    QTextDocument document;
    if (format == QLatin1String("html"))
        document.setHtml(markup);
    else if (format == QLatin1String("markdown"))
        document.setMarkdown(markup);
    else
        document.setPlainText(markup);
    const QString text = document.toPlainText();
    // SentenceBreaks::of takes block boundaries from the document, so headings, list items, cells
    // and paragraphs end a sentence without punctuation.
    const QList<int> starts = TextSentences(text, SentenceBreaks::of(document)).starts();
    QStringList found;
    for (qsizetype i = 0; i < starts.size(); ++i)
        found.append(text.mid(starts.at(i), (i + 1 < starts.size() ? starts.at(i + 1) : text.size()) - starts.at(i)).trimmed());
    QCOMPARE(found, sentences);
}

void TestReadingProgress::durations_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing") << qint64(0) << "0:00";
    // Seconds are cut, not rounded: 999 ms shows 0:00.
    QTest::newRow("under a second") << qint64(999) << "0:00";
    QTest::newRow("seconds") << qint64(41000) << "0:41";
    QTest::newRow("minutes") << qint64(125000) << "2:05";
    QTest::newRow("an hour") << qint64(3600000) << "1:00:00";
    // 3 hours, 7 minutes and 9 seconds is 11229000 ms, shown as 3:07:09 once the hour part
    // appears.
    QTest::newRow("hours") << qint64(3 * 3600000 + 7 * 60000 + 9000) << "3:07:09";
}

void TestReadingProgress::durations()
{
    QFETCH(qint64, ms);
    QFETCH(QString, shown);
    QCOMPARE(ReadingProgress::formatDuration(ms), shown);
}

void TestReadingProgress::statusLineFollowsTheReading()
{
    // Reads at rate 5 with the clipboard watcher off, so only the sample text is spoken.
    QVERIFY(start("[Options]\nWatchClipboard=0\nVoiceRate=5\n"));
    w->reText->setPlainText(Text);
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    QVERIFY(waitForSentence(S2Start));
    const QString status = w->lblStatus->text();
    // At the second of four sentences the line begins with its number, then a time under ten
    // minutes, and ends with " left".
    QVERIFY2(status.startsWith(QStringLiteral("Sentence 2 of 4 \u00b7 0:0")), qPrintable(status));
    QVERIFY2(status.endsWith(QStringLiteral(" left")), qPrintable(status));
    // The clock moves on while reading.
    QTRY_VERIFY_WITH_TIMEOUT(!w->lblStatus->text().isEmpty() && w->lblStatus->text() != status, 5000);

    // Read to its end: nothing to continue.
    QVERIFY(ends.wait(30000));
    // After reading to the end the line is emptied, with no place to continue from.
    QTRY_COMPARE(w->lblStatus->text(), QString());
}

// The time left used to jump about (hours to minutes in seconds; near nothing after Skip,
// the rate's guess again after Back). Compared with the time the reading really took to
// its end, from the first third of it on, Skip and Back included.
void TestReadingProgress::timeLeftHoldsSteadyThroughSkipAndBack()
{
    // Words of every length, evenly mixed, as in a long text read at about three minutes.
    QStringList words;
    // Word lengths are 2 plus index*7 mod 11, so 2 to 12 letters, and every twelfth word ends with
    // a period: 41 sentences of twelve words in 500.
    for (int index = 0; index < 500; ++index)
        words << QStringLiteral("abcdefghijkl").left(2 + index * 7 % 11) + ((index + 1) % 12 == 0 ? QStringLiteral(".") : QString());
    QVERIFY(start("[Options]\nWatchClipboard=0\n"));
    w->reText->setPlainText(words.join(QLatin1Char(' ')));
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    QSignalSpy spoken(w->session(), &ReadingSession::wordSpoken);
    struct Estimate {
        qint64 at;
        qint64 leftMs;
    };
    QList<Estimate> estimates;
    QElapsedTimer clock;
    const QRegularExpression left(QStringLiteral("about (\\d+):(\\d\\d) left"));
    bool measuring = false;
    // Each status with "about M:SS left" is turned into milliseconds, e.g. "about 2:05" gives
    // 125000, stamped with the time since the clock started.
    const QMetaObject::Connection following = connect(w->session(), &ReadingSession::progressChanged, this, [&](const QString &status) {
        const QRegularExpressionMatch match = left.match(status);
        if (measuring && match.hasMatch())
            estimates.append({clock.elapsed(), (match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 1000});
    });
    // The lambda captures locals by reference, so the guard disconnects it before they go out of
    // scope, even when a check returns early.
    const auto unfollow = qScopeGuard([&following] { disconnect(following); });
    clock.start();
    w->session()->speak();
    // Skip is sent after 120 words and Back after 140; only from 160 words on are estimates kept,
    // so both moves are included in what is judged.
    QTRY_VERIFY_WITH_TIMEOUT(spoken.count() >= 120, 20000);
    w->session()->skipForward();
    QTRY_VERIFY_WITH_TIMEOUT(spoken.count() >= 140, 20000);
    w->session()->backOneSentence();
    QTRY_VERIFY_WITH_TIMEOUT(spoken.count() >= 160, 20000);
    measuring = true;
    QVERIFY(ends.wait(60000));
    const qint64 end = clock.elapsed();
    int judged = 0;
    for (const Estimate &estimate : std::as_const(estimates)) {
        const qint64 actual = end - estimate.at;
        // Estimates made less than four seconds before the end are not judged, as the second
        // rounding weighs too much there.
        if (actual < 4000)
            continue;
        ++judged;
        // Within a tenth, and the second the status line rounds to.
        QVERIFY2(qAbs(estimate.leftMs - actual) <= actual / 10 + 1000,
                 qPrintable(QStringLiteral("%1 ms left estimated, %2 ms taken").arg(estimate.leftMs).arg(actual)));
    }
    // At least five estimates must have been judged, so the test cannot pass on too few updates.
    QVERIFY2(judged >= 5, qPrintable(QString::number(judged)));
}

void TestReadingProgress::placesHoldForTheirTextOnly()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.dat"));
    QFile existing(config);
    // The config already holds an Options section, which must still be first after places are
    // added.
    QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("[Options]\nVoiceRate=2\n") > 0);
    existing.close();
    // A path with '=', ';', brackets and "%20" checks that such characters survive as part of the
    // stored key.
    const QString odd = QStringLiteral("/home/u/a=b; [c] %20 d.txt");
    ReadingPlaces places(config);
    places.remember(QString(), TextSnapshot::of(Text), S3Start);
    places.remember(odd, TextSnapshot::of(S1 + S2), S2Start);

    // A new ReadingPlaces on the same file finds the place, so it was written to the file and not
    // only kept in memory.
    QCOMPARE(ReadingPlaces(config).find(QString(), TextSnapshot::of(Text)), std::optional<int>(S3Start));
    QCOMPARE(places.find(odd, TextSnapshot::of(S1 + S2)), std::optional<int>(S2Start));
    // A place holds only for the same path and the same text: one added character, a different
    // text, a prefix of the path or another path all find nothing.
    QCOMPARE(places.find(QString(), TextSnapshot::of(Text + QLatin1Char('!'))), std::nullopt);
    QCOMPARE(places.find(odd, TextSnapshot::of(Text)), std::nullopt);
    QCOMPARE(places.find(QStringLiteral("/home/u/a=b"), TextSnapshot::of(S1 + S2)), std::nullopt);
    QCOMPARE(places.find(QStringLiteral("/other.txt"), TextSnapshot::of(Text)), std::nullopt);
    // The last text from no file only.
    places.remember(QString(), TextSnapshot::of(S4), 0);
    QCOMPARE(places.find(QString(), TextSnapshot::of(Text)), std::nullopt);
    QCOMPARE(places.find(QString(), TextSnapshot::of(S4)), std::optional<int>(0));
    places.forget(odd);
    QCOMPARE(places.find(odd, TextSnapshot::of(S1 + S2)), std::nullopt);

    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The Places section follows the Options lines, and the whole file has five lines.
    QVERIFY2(content.startsWith("[Options]\nVoiceRate=2\n[Places]\nText=0 "), content.constData());
    QCOMPARE(content.count('\n'), 5);
}

void TestReadingProgress::placeIsKeptAndOffered_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("text from no file") << false;
    QTest::newRow("text of a file") << true;
}

// Stopped in the third sentence, the reader offers it again at the next start, for the
// same text only, and one click reads on from there.
void TestReadingProgress::placeIsKeptAndOffered()
{
    // Runs once with the text set directly and once with it opened from a file whose name has
    // spaces, '=' and brackets.
    QFETCH(bool, fromFile);
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("story = one [draft].txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Text.toUtf8()) > 0);
    file.close();
    // Opening a file is asynchronous, so load waits until the opener is no longer busy.
    const auto load = [&] {
        if (!fromFile) {
            w->reText->setPlainText(Text);
            return;
        }
        w->documentOpener()->open(path);
        QTRY_VERIFY(!w->documentOpener()->isOpening());
    };

    QVERIFY(start("[Options]\nWatchClipboard=0\nVoiceRate=5\n"));
    load();
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    QVERIFY(waitForSentence(S3Start));
    // Stopping in the third sentence must end the stream once and leave a link offering that
    // sentence.
    w->session()->stop();
    QTRY_COMPARE(ends.count(), 1);
    QTRY_COMPARE(w->lblStatus->text(), QStringLiteral("<a href=\"continue\" style=\"color: #000000\">Continue from sentence 3 of 4</a>"));
    // finish writes the config, which must then hold a Places section to carry into the next run.
    m_reader->finish();
    const QByteArray kept = m_reader->configDat();
    QVERIFY2(kept.contains("\n[Places]\n"), kept.constData());

    // Restarts with the saved config; loading the same text must offer the same link again.
    QVERIFY(start(kept));
    load();
    QTRY_COMPARE(w->lblStatus->text(), QStringLiteral("<a href=\"continue\" style=\"color: #000000\">Continue from sentence 3 of 4</a>"));
    QSignalSpy words(w->spVoice(), &SpVoice::Word);
    // Emitting linkActivated stands for a click; the first spoken word must have its selection at
    // the third sentence's start.
    emit w->lblStatus->linkActivated(QStringLiteral("continue"));
    QVERIFY(words.wait(10000));
    QCOMPARE(w->reText->textCursor().selectionStart(), S3Start);
}

LECTERN_TEST_MAIN(TestReadingProgress, SpeaksWithStandIn)

#include "tst_readingprogress.moc"
