/*
 * Tests the lectern-export command-line program end to end by running its binary in throwaway
 * folders and checking its exit status, its standard error, the files it leaves behind and the
 * sound inside them. Each test writes its inputs into a QTemporaryDir and runs the program through
 * lecternExport, which feeds standard input, waits, and splits both output streams into lines.
 * Results are then judged with duration, which reads ffprobe's reported length, with the folder
 * listings from everything and filesBelow, or with decoded samples. Each data-driven test is a
 * _data method that adds named rows and a test method that QFETCHes them, so QTest runs the test
 * once per row.
 */
#include "decodedaudio.h"
#include "documentfixtures.h"
#include "ffprobe.h"
#include "mixedlanguages.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace {

// The outcome of one run of the program, with both output streams already split into lines.
struct Run
{
    // Stays at -1 when the program timed out or did not exit normally, so a comparison with any
    // expected exit status then fails.
    int exitCode = -1;
    // Lines written to standard error, with empty lines dropped. When standard output had
    // anything, one more line is added so that tests expecting no errors also catch stray output.
    QStringList errors;
    // Lines written to standard output, with empty lines dropped. Only the voice listing reads
    // these directly.
    QStringList output;
};

// Runs lectern-export in `dir` as a shell would, with `input` on its standard input
// and its output on pipes.
Run lecternExport(const QString &dir, const QStringList &arguments, const QByteArray &input = {},
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    // The process lives on this stack frame, and waitForFinished below blocks until it ends, so
    // nothing outlives the call.
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessEnvironment(environment);
    // The path is the binary folder joined directly with the program name, so binDir is expected
    // to end in a separator.
    process.start(TestEnvironment::binDir() + QStringLiteral("lectern-export"), arguments);
    // Closing the write channel after the data sends end of file, so a program reading "-" sees
    // the whole input end; without it, a read of standard input would wait until the timeout.
    process.write(input);
    process.closeWriteChannel();
    Run run;
    // Allows up to 300000 ms, that is five minutes, per run. A timeout, a failed start or a crash
    // returns the default Run, whose exitCode is -1 and whose lists are empty.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("lectern-export did not finish: %s", qPrintable(process.errorString()));
        return run;
    }
    run.exitCode = process.exitCode();
    // Both streams are decoded with the local 8-bit encoding, as a shell would show them, before
    // they are split into lines.
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.errors = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A single marker line is added, not the output itself, so tests that compare errors with an
    // empty list fail on any stray standard output.
    if (!run.output.isEmpty())
        run.errors.append(QStringLiteral("(something on standard output)"));
    return run;
}

double duration(const QString &fileName)
{
    return ffprobe(fileName).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
}

// The names directly inside dir, hidden ones included but not . and .., sorted by name. Tests
// compare this with an exact list, so any leftover file, hidden temporary ones included, shows up.
QStringList everything(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file and folder below `dir`, hidden ones too, by their paths in it.
QStringList filesBelow(const QString &dir)
{
    // Unlike everything, this walks down into subfolders and lists folders as well as files. For
    // example, an output of new/deep/a.mp3 yields "new", "new/deep" and "new/deep/a.mp3".
    QStringList files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir).relativeFilePath(it.next()));
    // Sorting makes the list comparable with an expected list, whatever order the directory
    // iterator returns.
    files.sort();
    return files;
}

} // namespace

// Each private slot is one test, and QTest calls every foo_data before its foo so that foo runs
// once per row added there.
class TestLecternExport : public QObject
{
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void severalInputsWithOneBad();
    void standardInput();
    void withoutDisplayOrSoundServer();
    void chaptersFromAWebPagesHeadings();
    void subtitlesFollowTheStructure();
    void monospaceTextIsRead();
    void lexiconsChangeTheSpeechNotTheSubtitles();
    void malformedLexiconStopsBeforeConverting();
    void endlessLexiconStopsBeforeConverting_data();
    void endlessLexiconStopsBeforeConverting();
    void speechDocumentsBreakSpellAndSubstitute();
    void speechDocumentsProsodyIsHeard();
    void replacementsAcrossACutAreSaidWhole_data();
    void replacementsAcrossACutAreSaidWhole();
    void killedLeavesNothing_data();
    void killedLeavesNothing();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void sizesForSpeech_data();
    void sizesForSpeech();
    void outputFolders_data();
    void outputFolders();
    void listVoicesNamesEachVoiceOnce();
    void eachLanguageMarkedInWebVtt_data();
    void eachLanguageMarkedInWebVtt();
    void languageWithoutVoiceIsNoted();
};

void TestLecternExport::exitCodes_data()
{
    // Each row gives the command line, the expected exit status, the exact error lines and the
    // files expected besides the two inputs. The rows show exit status 0 for success, 1 for an
    // input that fails, and 2 for usage errors found before any conversion.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("files"); // in the folder afterwards, beside good.txt and bad.txt

    // With no -o and no --format, the output is written beside the input with the input's base
    // name and the mp3 extension.
    QTest::newRow("converted beside the input, silently")
        << QStringList{QStringLiteral("good.txt")} << 0 << QStringList() << QStringList{QStringLiteral("good.mp3")};
    // With --subtitles vtt, the subtitle file takes the output's base name: speech.flac gets
    // speech.vtt.
    QTest::newRow("named output with subtitles")
        << QStringList{QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--subtitles"), QStringLiteral("vtt"),
                       QStringLiteral("-o"), QStringLiteral("speech.flac"), QStringLiteral("good.txt")}
        << 0 << QStringList() << QStringList{QStringLiteral("speech.flac"), QStringLiteral("speech.vtt")};
    // bad.txt holds binary bytes, which the program reports as unreadable while exiting with 1 and
    // writing nothing.
    QTest::newRow("input that cannot be read")
        << QStringList{QStringLiteral("bad.txt")} << 1
        << QStringList{QStringLiteral("lectern-export: bad.txt: Cannot open bad.txt: it is not a text or a document the reader knows")}
        << QStringList();
    QTest::newRow("missing input")
        << QStringList{QStringLiteral("gone.txt")} << 1
        << QStringList{QStringLiteral("lectern-export: gone.txt: Cannot open gone.txt: No such file or directory")} << QStringList();
    // With no arguments at all, the program exits with 2 and sends the user to --help.
    QTest::newRow("no input") << QStringList() << 2 << QStringList{QStringLiteral("lectern-export: No input given (see --help)")}
                              << QStringList();
    QTest::newRow("unknown format")
        << QStringList{QStringLiteral("--format"), QStringLiteral("wma"), QStringLiteral("good.txt")} << 2
        << QStringList{QStringLiteral("lectern-export: Unknown audio format \"wma\" (one of mp3, ogg, opus, flac, wav, m4b, m4a, epub)")}
        << QStringList();
    QTest::newRow("unknown voice")
        << QStringList{QStringLiteral("--voice"), QStringLiteral("nobody"), QStringLiteral("good.txt")} << 2
        << QStringList{QStringLiteral("lectern-export: No installed voice is called \"nobody\" (see --list-voices)")}
        << QStringList();
    // epub output together with --split is refused before converting, and so are other epub
    // argument combinations that the message names.
    QTest::newRow("book split into chapters")
        << QStringList{QStringLiteral("--format"), QStringLiteral("epub"), QStringLiteral("--split"), QStringLiteral("chapters"),
                       QStringLiteral("good.txt")}
        << 2
        << QStringList{QStringLiteral("lectern-export: --format epub makes one book with its own timing: it takes no --split or --subtitles")}
        << QStringList();
    // 11 is one past the upper end of the rate range, -10 to 10, that the message states.
    QTest::newRow("rate out of range")
        << QStringList{QStringLiteral("--rate"), QStringLiteral("11"), QStringLiteral("good.txt")} << 2
        << QStringList{QStringLiteral("lectern-export: The speech rate 11 is out of range (-10 to 10)")} << QStringList();
    // "-" reads the text from standard input; with no input file to name the output after, -o is
    // required.
    QTest::newRow("standard input with nowhere to go")
        << QStringList{QStringLiteral("-")} << 2
        << QStringList{QStringLiteral("lectern-export: Standard input (-) has no place to go: name the output with -o")}
        << QStringList();
}

// The exit status says whether every input converted; errors name the input and the
// cause; a failure leaves no file behind.
void TestLecternExport::exitCodes()
{
    // files is a local copy, so adding the two input names below does not change the row.
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, files);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.txt")), "A short text to convert."));
    // The bytes are repeated 64 times, making a 256-byte file that should not open as text.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.txt")), QByteArray("\x00\x01\x02\xff", 4).repeated(64)));
    const Run run = lecternExport(dir.path(), arguments);
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, exitCode);
    // The inputs are added and the list is sorted so that it matches everything(), which lists by
    // name.
    files << QStringLiteral("bad.txt") << QStringLiteral("good.txt");
    files.sort();
    QCOMPARE(everything(dir.path()), files);
    // Each expected audio file must last more than a second. Text and subtitle files are skipped,
    // since ffprobe gives them no duration.
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".txt")) && !file.endsWith(QLatin1String(".vtt")))
            QVERIFY2(duration(dir.filePath(file)) > 1, qPrintable(file));
    }
}

// Inputs converted side by side: the bad one fails alone, the others are all written.
void TestLecternExport::severalInputsWithOneBad()
{
    QTemporaryDir dir;
    // -j 2 converts two inputs at a time. -o names the out folder, which is made below before the
    // run.
    QStringList arguments{QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--format"), QStringLiteral("ogg"),
                          QStringLiteral("-o"), QStringLiteral("out")};
    for (const QString &name : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        QVERIFY(writeFile(dir.filePath(name + QStringLiteral(".txt")), "The text called " + name.toUtf8() + "."));
        arguments.append(name + QStringLiteral(".txt"));
    }
    QVERIFY(writeFile(dir.filePath(QStringLiteral("broken.epub")), "PK\x03\x04 not a zip at all"));
    // Index 7 is the slot after one.txt in the list -j, 2, --format, ogg, -o, out, one.txt,
    // two.txt, three.txt, so the bad input sits between good ones and has inputs both before and
    // after it.
    arguments.insert(7, QStringLiteral("broken.epub"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));

    const Run run = lecternExport(dir.path(), arguments);
    // Exit status 1 with exactly one error line: the one failure is reported, and the remaining
    // inputs still convert.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errors.size(), 1);
    QVERIFY2(run.errors.first().startsWith(QLatin1String("lectern-export: broken.epub: ")), qPrintable(run.errors.first()));
    const QString out = dir.filePath(QStringLiteral("out"));
    // Only the three good inputs leave files; broken.epub leaves nothing in out, and everything
    // lists them by name, so three comes before two.
    QCOMPARE(everything(out), (QStringList{QStringLiteral("one.ogg"), QStringLiteral("three.ogg"), QStringLiteral("two.ogg")}));
    for (const QString &file : everything(out))
        QVERIFY2(duration(QDir(out).filePath(file)) > 0.5, qPrintable(file));
}

void TestLecternExport::standardInput()
{
    QTemporaryDir dir;
    // Standard input converted into a named opus file: the piped sentence must give more than two
    // seconds of speech.
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("opus"), QStringLiteral("-o"),
                                               QStringLiteral("piped.opus"), QStringLiteral("-")},
                                  "Text that came through a pipe, spoken into a file.\n");
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(duration(dir.filePath(QStringLiteral("piped.opus"))) > 2);
}

// On a server: no X display, no Wayland, no sound server.
void TestLecternExport::withoutDisplayOrSoundServer()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("text.txt")), "Spoken on a machine with no desktop."));
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // Removes the variables that point to a display, a graphical platform, a sound server, the
    // runtime folder and the session bus, so the run sees none of them.
    for (const QString &name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM"),
                                QStringLiteral("PULSE_SERVER"), QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        bare.remove(name);
    // The reduced environment is passed explicitly, replacing the default copy of the system
    // environment.
    const Run run = lecternExport(dir.path(), {QStringLiteral("text.txt")}, {}, bare);
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(duration(dir.filePath(QStringLiteral("text.mp3"))) > 1);
}

// A web page has no table of contents; its headings divide it all the same.
void TestLecternExport::chaptersFromAWebPagesHeadings()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tides.html")),
                      "<html><body><h1>Tides</h1><h2>Low Water</h2><p>The sand lies bare.</p>"
                      "<h2>High Water</h2><p>The sea comes back.</p></body></html>"));
    // --split chapters writes into a folder named after the input's base name, here tides.
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--split"),
                                               QStringLiteral("chapters"), QStringLiteral("tides.html")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    // The h1 and both h2 headings each start a file, numbered with two digits and named by their
    // heading text.
    QCOMPARE(everything(dir.filePath(QStringLiteral("tides"))),
             (QStringList{QStringLiteral("01 - Tides.wav"), QStringLiteral("02 - Low Water.wav"), QStringLiteral("03 - High Water.wav")}));
}

// The voice ends a sentence where the document's structure does: a book's title, its
// headings and list items are cues of their own, whatever their punctuation.
void TestLecternExport::subtitlesFollowTheStructure()
{
    QTemporaryDir dir;
    // The book is built in memory by the fixture with the title "Quiet Waters" and one section,
    // then zipped into river.epub.
    QVERIFY(DocumentFixtures::writeZip(
        dir.filePath(QStringLiteral("river.epub")),
        DocumentFixtures::pandocStyleEpub(QStringLiteral("Quiet Waters"),
                                          {{QStringLiteral("Section One"),
                                            QStringLiteral("<p>Quiet river runs slowly. It turns at the mill</p>"
                                                           "<ul><li>Stones</li><li>Reeds</li></ul>")}})));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--subtitles"),
                                               QStringLiteral("srt"), QStringLiteral("river.epub")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    QFile srt(dir.filePath(QStringLiteral("river.srt")));
    QVERIFY(srt.open(QIODevice::ReadOnly));
    QStringList cues;
    // Each cue is its number, its times and its text.
    const QStringList lines = QString::fromUtf8(srt.readAll()).split(QLatin1Char('\n'));
    // In SRT a cue's text follows the line holding " --> ", so the loop starts at the third line
    // and takes only the first text line of each cue.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines.at(i - 1).contains(QLatin1String(" --> ")))
            cues.append(lines.at(i));
    }
    // The book's title is the very first cue.
    QCOMPARE(cues.value(0), QStringLiteral("Quiet Waters"));
    // Taken from the last "Section One" cue onward, so an earlier cue with the same text does not
    // count. A full stop splits the paragraph, the paragraph's end closes "It turns at the mill"
    // without one, and each list item is its own cue.
    QCOMPARE(cues.mid(cues.lastIndexOf(QStringLiteral("Section One"))),
             (QStringList{QStringLiteral("Section One"), QStringLiteral("Quiet river runs slowly."),
                          QStringLiteral("It turns at the mill"), QStringLiteral("Stones"), QStringLiteral("Reeds")}));
}

// Each of several inputs, converted side by side, hears the lexicons; the subtitles
// show the words as written.
void TestLecternExport::lexiconsChangeTheSpeechNotTheSubtitles()
{
    QTemporaryDir dir;
    // one.txt and two.txt are identical, so both converted outputs can be measured against the
    // single plain conversion of one.txt.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("one.txt")), "The W3C met."));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("two.txt")), "The W3C met."));
    // A pronunciation lexicon in the W3C PLS format, which makes the speech say W3C through its
    // alias.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("w3c.pls")),
                      "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" alphabet=\"ipa\">"
                      "<lexeme><grapheme>W3C</grapheme><alias>World Wide Web Consortium</alias></lexeme></lexicon>"));
    // A second lexicon in a tab-separated text form, which replaces "met" with a longer phrase.
    // Both lexicons apply together.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("met.txt")), "met\tmet on the first of May\n"));
    const QStringList common{QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--subtitles"), QStringLiteral("vtt")};
    // The reference run has no lexicon. Only its exit status is checked, while its length serves
    // as the baseline.
    Run run = lecternExport(dir.path(), common + QStringList{QStringLiteral("-o"), QStringLiteral("plain.wav"), QStringLiteral("one.txt")});
    QCOMPARE(run.exitCode, 0);
    // Both lexicons are used with two inputs converted at once, into the out/ folder, which the
    // trailing slash names and the program makes.
    run = lecternExport(dir.path(), common + QStringList{QStringLiteral("--lexicon"), QStringLiteral("w3c.pls"), QStringLiteral("--lexicon"),
                                                         QStringLiteral("met.txt"), QStringLiteral("-j"), QStringLiteral("2"),
                                                         QStringLiteral("-o"), QStringLiteral("out/"), QStringLiteral("one.txt"),
                                                         QStringLiteral("two.txt")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    const double plain = duration(dir.filePath(QStringLiteral("plain.wav")));
    for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
        const double withLexicons = duration(dir.filePath(QStringLiteral("out/%1.wav").arg(name)));
        qInfo("%s: %.2f s as written, %.2f s with the lexicons", qPrintable(name), plain, withLexicons);
        // Both replacements add words, so each output must be more than 1.5 s longer than the
        // plain one. Checking both files shows that every concurrently converted input got the
        // lexicons.
        QVERIFY(withLexicons > plain + 1.5);
        QFile vtt(dir.filePath(QStringLiteral("out/%1.vtt").arg(name)));
        QVERIFY(vtt.open(QIODevice::ReadOnly));
        const QByteArray cues = vtt.readAll();
        // The subtitles keep the written text and never the alias.
        QVERIFY2(cues.contains("The W3C met.") && !cues.contains("Consortium"), cues.constData());
    }
}

void TestLecternExport::malformedLexiconStopsBeforeConverting()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("one.txt")), "The W3C met."));
    // The grapheme is closed by a mismatched alias tag, so the lexicon is not well-formed XML.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.pls")), "<lexicon>\n  <lexeme><grapheme>W3C</alias></lexeme>\n</lexicon>\n"));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--lexicon"), QStringLiteral("bad.pls"), QStringLiteral("one.txt")});
    // The error gives the lexicon's name, then the line and column of the parse error, with exit
    // status 2.
    QCOMPARE(run.errors, QStringList{QStringLiteral("lectern-export: Unable to read the lexicon bad.pls: line 2, column 32: "
                                                    "Opening and ending tag mismatch.")});
    QCOMPARE(run.exitCode, 2);
    // Only the two inputs remain: a bad lexicon stops the run before any output is made.
    QCOMPARE(everything(dir.path()), (QStringList{QStringLiteral("bad.pls"), QStringLiteral("one.txt")}));
}

void TestLecternExport::endlessLexiconStopsBeforeConverting_data()
{
    QTest::addColumn<QString>("lexicon");
    QTest::addColumn<QByteArray>("input");
    // /dev/zero reports no size and never ends, so only a limit on the bytes read can stop it.
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray();
    // 17 * 1024 * 1024 = 17825792 bytes is piped in, which is more than the 16 MB limit named in
    // the message; the program reads the lexicon from its own standard input.
    QTest::newRow("pipe fed past the limit") << QStringLiteral("/dev/stdin") << QByteArray(17 * 1024 * 1024, 'a');
}

// A device or a pipe tells no size: the limit holds for what is read from it.
void TestLecternExport::endlessLexiconStopsBeforeConverting()
{
    QFETCH(QString, lexicon);
    QFETCH(QByteArray, input);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("one.txt")), "The W3C met."));
    // The input is written to the program's standard input. It is empty for the device row, and
    // the lexicon path is reused as the name in the expected message.
    const Run run = lecternExport(dir.path(), {QStringLiteral("--lexicon"), lexicon, QStringLiteral("one.txt")}, input);
    QCOMPARE(run.errors, QStringList{QStringLiteral("lectern-export: Unable to read %1: it is larger than 16 MB, "
                                                    "too large for a pronunciation list").arg(lexicon)});
    QCOMPARE(run.exitCode, 2);
    // No output file appears, and the exit status is 2, as for other failures found before
    // converting.
    QCOMPARE(everything(dir.path()), QStringList{QStringLiteral("one.txt")});
}

namespace {

// The longest run of quiet 10 ms windows in the sound, in seconds.
double longestSilence(const DecodedAudio &audio)
{
    // longest keeps the best run seen so far, and run keeps the length of the current stretch of
    // quiet windows.
    double longest = 0;
    double run = 0;
    // Steps through the sound in 10 ms windows. Sound shorter than one window returns 0.
    for (double at = 0; at + 0.01 <= audio.seconds(); at += 0.01) {
        // A window whose RMS is below 0.002 extends the current run; any louder window resets it
        // to 0. For example, 150 quiet windows in a row give 1.5 s.
        run = audio.rms(at, at + 0.01) < 0.002 ? run + 0.01 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

// A speech document, whatever its name, is spoken with its markup: a break of 2 s is a
// silence that long, and what is spelled and substituted takes longer to say, while the
// subtitles show the words written (tst_phonemespeech hears what is said).
void TestLecternExport::speechDocumentsBreakSpellAndSubstitute()
{
    QTemporaryDir dir;
    // The speech root with the SSML namespace and a language. The inputs are named .txt, so their
    // content alone marks them as speech documents.
    const QByteArray head = "<speak version=\"1.1\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en-US\">";
    // plain.txt and break.txt differ only in the 2 s break between the two sentences.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), head + "<s>Wait for it.</s><s>Now go.</s></speak>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("break.txt")), head + "<s>Wait for it.</s><break time=\"2s\"/><s>Now go.</s></speak>"));
    // word.txt and markup.txt say the same sentence, the second with spelling and a substitution.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("word.txt")), head + "<p>A cat met the W3C.</p></speak>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("markup.txt")),
                      head + "<p>A <say-as interpret-as=\"characters\">cat</say-as> met the "
                             "<sub alias=\"World Wide Web Consortium\">W3C</sub>.</p></speak>"));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--subtitles"),
                                               QStringLiteral("srt"), QStringLiteral("-o"), QStringLiteral("out/"),
                                               QStringLiteral("plain.txt"), QStringLiteral("break.txt"), QStringLiteral("word.txt"),
                                               QStringLiteral("markup.txt")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);

    const double plainSilence = longestSilence(decodeAudio(dir.filePath(QStringLiteral("out/plain.wav"))));
    const DecodedAudio broken = decodeAudio(dir.filePath(QStringLiteral("out/break.wav")));
    const double breakSilence = longestSilence(broken);
    qInfo("longest silence %.2f s without the break, %.2f s with it", plainSilence, breakSilence);
    // The bound of 1 s, and 1.8 s for the 2 s break, allows for natural pauses and for the quiet
    // threshold in longestSilence.
    QVERIFY(plainSilence < 1);
    QVERIFY(breakSilence >= 1.8);
    // Where the break is: speech on both sides of it.
    QVERIFY(broken.rms(0, 0.8) > 0.01 && broken.rms(broken.seconds() - 0.8, broken.seconds()) > 0.01);

    const double word = duration(dir.filePath(QStringLiteral("out/word.wav")));
    const double markup = duration(dir.filePath(QStringLiteral("out/markup.wav")));
    qInfo("%.2f s as written, %.2f s spelled and substituted", word, markup);
    // Spelling "cat" letter by letter and saying the alias in place of W3C must add more than half
    // a second.
    QVERIFY(markup > word + 0.5);
    QFile srt(dir.filePath(QStringLiteral("out/markup.srt")));
    QVERIFY(srt.open(QIODevice::ReadOnly));
    const QByteArray cues = srt.readAll();
    // The subtitles show the written sentence, W3C included, and never the alias text.
    QVERIFY2(cues.contains("A cat met the W3C.") && !cues.contains("Consortium"), cues.constData());
}

// A stretch said slowly takes longer; one said softly is quieter.
void TestLecternExport::speechDocumentsProsodyIsHeard()
{
    QTemporaryDir dir;
    const QByteArray words = "One two three four five six seven.";
    // The three files share the same seven words and differ only in the prosody element that wraps
    // them.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.ssml")), "<speak>" + words + "</speak>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("slow.ssml")), "<speak><prosody rate=\"x-slow\">" + words + "</prosody></speak>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("soft.ssml")), "<speak><prosody volume=\"x-soft\">" + words + "</prosody></speak>"));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("-o"), QStringLiteral("out/"),
                                               QStringLiteral("plain.ssml"), QStringLiteral("slow.ssml"), QStringLiteral("soft.ssml")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    const DecodedAudio plain = decodeAudio(dir.filePath(QStringLiteral("out/plain.wav")));
    const DecodedAudio slow = decodeAudio(dir.filePath(QStringLiteral("out/slow.wav")));
    const DecodedAudio soft = decodeAudio(dir.filePath(QStringLiteral("out/soft.wav")));
    qInfo("%.2f s at the normal rate, %.2f s slowly; level %.4f, %.4f softly", plain.seconds(), slow.seconds(),
          plain.rms(0, plain.seconds()), soft.rms(0, soft.seconds()));
    // At the slowest rate, the speech must take more than 1.3 times as long as at the normal rate.
    QVERIFY(slow.seconds() > plain.seconds() * 1.3);
    // Over the whole file, the softest volume must have less than half the RMS of the normal file.
    QVERIFY(soft.rms(0, soft.seconds()) < plain.rms(0, plain.seconds()) * 0.5);
}

void TestLecternExport::replacementsAcrossACutAreSaidWhole_data()
{
    QTest::addColumn<QByteArray>("inside");
    // Each row splits "W3C" with an element that starts a new piece, either a rate change around
    // the 3 or a pause before it.
    QTest::newRow("prosody") << QByteArray("W<prosody rate=\"x-fast\">3</prosody>C");
    QTest::newRow("break") << QByteArray("W<break time=\"500ms\"/>3C");
}

// A change of voice or a pause cuts the text into pieces rendered apart; a replacement
// reaching over such a cut is still said, in the voice where it starts.
void TestLecternExport::replacementsAcrossACutAreSaidWhole()
{
    QFETCH(QByteArray, inside);
    QTemporaryDir dir;
    // written.ssml says the split letters as they stand, while replaced.ssml wraps the same split
    // text in a substitution.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("written.ssml")), "<speak>The " + inside + " met.</speak>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("replaced.ssml")),
                      "<speak>The <sub alias=\"World Wide Web Consortium\">" + inside + "</sub> met.</speak>"));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("-o"), QStringLiteral("out/"),
                                               QStringLiteral("written.ssml"), QStringLiteral("replaced.ssml")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    const double written = duration(dir.filePath(QStringLiteral("out/written.wav")));
    const double replaced = duration(dir.filePath(QStringLiteral("out/replaced.wav")));
    qInfo("%.2f s as written, %.2f s replaced", written, replaced);
    // If the alias were cut at the split, replaced would be little longer than written; being said
    // whole, it must add more than half a second.
    QVERIFY(replaced > written + 0.5);
}

// Code in a page asks for a monospace font, which only a GUI application can give.
void TestLecternExport::monospaceTextIsRead()
{
    QTemporaryDir dir;
    // Inline tt and code, and a pre block, all ask for fixed-width text in one page.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("code.html")),
                      "<html><body><p>Type <tt>make</tt> or <code>cmake</code> to build.</p>"
                      "<pre>echo done</pre></body></html>"));
    // Default output for code.html is code.wav beside it. The run must report nothing and exit
    // with 0.
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("code.html")});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(duration(dir.filePath(QStringLiteral("code.wav"))) > 1);
}

void TestLecternExport::killedLeavesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Each row is joined after the worker flags and before long.txt. Every row aims its output at
    // the out folder, which already holds out/long.mp3.
    QTest::newRow("one file and its subtitles")
        << QStringList{QStringLiteral("--subtitles"), QStringLiteral("srt"), QStringLiteral("-o"), QStringLiteral("out/long.mp3")};
    QTest::newRow("one file per chapter")
        << QStringList{QStringLiteral("--split"), QStringLiteral("chapters"), QStringLiteral("-o"), QStringLiteral("out")};
    // The folder out/new does not exist beforehand, so any folder the program makes there must
    // also go when it is killed.
    QTest::newRow("one file per chapter in a new folder")
        << QStringList{QStringLiteral("--split"), QStringLiteral("chapters"), QStringLiteral("-o"), QStringLiteral("out/new/long")};
}

// A conversion killed halfway, as a crash ends it, leaves no file or folder of its own:
// not even a hidden one. What was in the folder stays as it was.
void TestLecternExport::killedLeavesNothing()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    // 400 repeats of a paragraph, each followed by blank lines, make a text long enough to stop
    // the conversion partway.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("long.txt")),
                      QByteArray("A part of a long text, spoken slowly into a file of its own.\n\n\n").repeated(400)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("out/long.mp3")), "the old file"));

    QProcess process;
    // Started directly rather than through lecternExport, because the test must read progress
    // while the program runs and then kill it.
    process.setWorkingDirectory(dir.path());
    // As the reader's window runs it: each percent done on a line of its own.
    process.start(TestEnvironment::binDir() + QStringLiteral("lectern-export"),
                  QStringList{QStringLiteral("--worker"), QStringLiteral("--rate"), QStringLiteral("-10")} << arguments
                                                                                                          << QStringLiteral("long.txt"));
    // Reads lines until a value of 5 or more arrives, or until 60 s pass with no output. A line
    // that is not a number reads as 0.
    int percent = 0;
    while (percent < 5 && process.waitForReadyRead(60000)) {
        while (process.canReadLine())
            percent = process.readLine().trimmed().toInt();
    }
    // The kill must land between 5 and 99 percent, so there is partial output to clean up and the
    // conversion has not finished.
    QVERIFY2(percent >= 5 && percent < 100, qPrintable(QString::number(percent)));
    // SIGKILL cannot be caught, so the program gets no chance to clean up. Whatever it leaves must
    // already be arranged so that nothing stays behind.
    QCOMPARE(::kill(pid_t(process.processId()), SIGKILL), 0);
    QVERIFY(process.waitForFinished(30000));
    // A signal death is reported by QProcess as a crash exit.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);

    // The working folder and out hold exactly what was there before, with no hidden entries and no
    // new folder.
    QCOMPARE(everything(dir.path()), (QStringList{QStringLiteral("long.txt"), QStringLiteral("out")}));
    QCOMPARE(everything(dir.filePath(QStringLiteral("out"))), QStringList{QStringLiteral("long.mp3")});
    QFile old(dir.filePath(QStringLiteral("out/long.mp3")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The earlier out/long.mp3 keeps its contents, so the program did not overwrite it before
    // finishing.
    QCOMPARE(old.readAll(), QByteArray("the old file"));
}

void TestLecternExport::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("split");
    // Every format is combined with a single output or output split per chapter, and with a disk
    // filled beforehand or one that fills while writing. That gives 6 × 2 × 2 = 24 rows.
    QTest::addColumn<bool>("fullBefore"); // else the disk fills while the audio is written

    for (const QString &format : {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("opus"), QStringLiteral("flac"),
                                  QStringLiteral("wav"), QStringLiteral("m4b")}) {
        for (const bool split : {false, true}) {
            for (const bool fullBefore : {true, false}) {
                QTest::addRow("%s, %s, %s", qPrintable(format), split ? "per chapter" : "one file",
                              fullBefore ? "full before" : "full mid-write")
                    << format << split << fullBefore;
            }
        }
    }
}

// A disk that fills fails the conversion with the cause: the file it would replace
// stays as it was, nothing cut off is left, and the exit status says so.
void TestLecternExport::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, format);
    QFETCH(bool, split);
    QFETCH(bool, fullBefore);
    QTemporaryDir dir;
    // Well over the small disk in every format: about a minute of speech in three chapters.
    QByteArray text;
    // Each of the three chapters is a "Chapter" heading line, then eight repeats of the sentence,
    // then blank lines.
    for (const QByteArray number : {"One", "Two", "Three"})
        text += "Chapter " + number + "\n" + QByteArray("A part of a text that will not fit on the small disk. ").repeated(8) + "\n\n\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.txt")), text));
    // A small file system mounted for the test. When it cannot be mounted, the row is skipped
    // instead of failing.
    SmallFileSystem disk("size=64k,mode=0755");
    if (!disk.isMounted())
        QSKIP("This case mounts a small file system, which needs root (CAP_SYS_ADMIN).");
    // Split output goes into folder a on the small disk; single output goes to a.<format> there.
    const QString output = disk.filePath(split ? QStringLiteral("a") : QStringLiteral("a.") + format);
    // The file the program would replace. When split, it is the first chapter's file, named as the
    // chapter split would name it.
    const QString old = split ? QStringLiteral("%1/01 - Chapter One.%2").arg(output, format) : output;
    QVERIFY(QDir().mkpath(QFileInfo(old).path()));
    QVERIFY(writeFile(old, "the old file"));
    // Fills the disk before the run when fullBefore is set; otherwise only the old file is there,
    // and the audio fills the disk while it is written.
    if (fullBefore)
        QVERIFY(disk.fill());
    // The listing before the run, to be compared after the run so that any partial or temporary
    // file shows up.
    const QStringList before = filesBelow(disk.path());

    QStringList arguments{QStringLiteral("--format"), format, QStringLiteral("-o"), output, QStringLiteral("a.txt")};
    if (split)
        arguments << QStringLiteral("--split") << QStringLiteral("chapters");
    const Run run = lecternExport(dir.path(), arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errors.size(), 1);
    const QString error = run.errors.first();
    // The error names the input, then the output path, and ends with the system's text for a full
    // disk. Exit status 1 marks the failed conversion.
    QVERIFY2(error.startsWith(QStringLiteral("lectern-export: a.txt: Cannot write %1").arg(output)), qPrintable(error));
    QVERIFY2(error.endsWith(QLatin1String(": No space left on device")), qPrintable(error));
    QCOMPARE(filesBelow(disk.path()), before);
    QFile kept(old);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the old file"));
}

void TestLecternExport::sizesForSpeech_data()
{
    QTest::addColumn<QStringList>("arguments");
    // lowest and highest bound the measured bitrate, in kilobits per second, for each row.
    QTest::addColumn<int>("lowest"); // kb/s
    QTest::addColumn<int>("highest");

    QTest::newRow("opus by default") << QStringList{QStringLiteral("--format"), QStringLiteral("opus")} << 20 << 32;
    QTest::newRow("opus, low") << QStringList{QStringLiteral("--format"), QStringLiteral("opus"), QStringLiteral("--quality"), QStringLiteral("low")}
                               << 10 << 19;
    QTest::newRow("opus at 40 kb/s") << QStringList{QStringLiteral("--format"), QStringLiteral("opus"), QStringLiteral("--bitrate"), QStringLiteral("40")}
                                     << 30 << 44;
    QTest::newRow("mp3 by default") << QStringList() << 32 << 56;
    QTest::newRow("mp3, low") << QStringList{QStringLiteral("--quality"), QStringLiteral("low")} << 20 << 36;
    QTest::newRow("mp3 at 32 kb/s") << QStringList{QStringLiteral("--bitrate"), QStringLiteral("32")} << 24 << 40;
    QTest::newRow("ogg by default") << QStringList{QStringLiteral("--format"), QStringLiteral("ogg")} << 32 << 56;
    QTest::newRow("ogg, high") << QStringList{QStringLiteral("--format"), QStringLiteral("ogg"), QStringLiteral("--quality"), QStringLiteral("high")}
                               << 45 << 72;
    QTest::newRow("m4b by default") << QStringList{QStringLiteral("--format"), QStringLiteral("m4b")} << 36 << 52;
    QTest::newRow("m4a, low") << QStringList{QStringLiteral("--format"), QStringLiteral("m4a"), QStringLiteral("--quality"), QStringLiteral("low")}
                              << 26 << 38;
}

// Mono speech needs few bits: the lossy formats are written at the sizes a listener expects.
void TestLecternExport::sizesForSpeech()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("talk.txt")),
                      QByteArray("A part of a longer text, spoken for a measure of the size of the files. ").repeated(8)));
    // The output name talk.audio carries no format, so the format comes from --format or the mp3
    // default. << changes the fetched copy only.
    const Run run = lecternExport(dir.path(), arguments << QStringLiteral("-o") << QStringLiteral("talk.audio") << QStringLiteral("talk.txt"));
    QCOMPARE(run.errors, QStringList());
    const QString fileName = dir.filePath(QStringLiteral("talk.audio"));
    // The bitrate is worked out from size and length: bytes × 8 / seconds / 1000. For example,
    // 200000 bytes over 50 s gives 32 kb/s. Container overhead is counted in, which is why the
    // bounds are ranges.
    const double kbps = QFileInfo(fileName).size() * 8 / duration(fileName) / 1000;
    // Only the errors are compared; a missing file fails through the bitrate instead.
    QVERIFY2(kbps >= lowest && kbps <= highest, qPrintable(QString::number(kbps)));
}

void TestLecternExport::outputFolders_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Entries are listed by filesBelow, so made folders appear next to the files inside them.
    QTest::addColumn<QStringList>("files"); // below the working folder afterwards, beside a.txt and b.txt

    QTest::newRow("a folder for one input")
        << QStringList{QStringLiteral("-o"), QStringLiteral("small/"), QStringLiteral("a.txt")}
        << QStringList{QStringLiteral("small"), QStringLiteral("small/a.mp3")};
    // Neither new nor new/deep exists beforehand; both are made.
    QTest::newRow("a new folder and its parents for several")
        << QStringList{QStringLiteral("-o"), QStringLiteral("new/deep/"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}
        << QStringList{QStringLiteral("new"), QStringLiteral("new/deep"), QStringLiteral("new/deep/a.mp3"), QStringLiteral("new/deep/b.mp3")};
    // Without a trailing slash, -o with one input names the output file itself.
    QTest::newRow("a file for one input") << QStringList{QStringLiteral("-o"), QStringLiteral("speech.mp3"), QStringLiteral("a.txt")}
                                          << QStringList{QStringLiteral("speech.mp3")};
}

// -o ending in a slash names a folder, made when missing, whatever the number of inputs.
// A text file has no title: its first words are.
void TestLecternExport::outputFolders()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.txt")), "The first text."));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.txt")), "The second text."));
    const Run run = lecternExport(dir.path(), arguments);
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    files << QStringLiteral("a.txt") << QStringLiteral("b.txt");
    files.sort();
    // The entries in the working folder and below it must equal the expected ones plus the two
    // inputs, with nothing else.
    QCOMPARE(filesBelow(dir.path()), files);
    // The first mp3 in sorted order is the one made from a.txt in every row, so its title must be
    // a.txt's text.
    const QString first = files.filter(QStringLiteral(".mp3")).first();
    QCOMPARE(ffprobeTags(ffprobe(dir.filePath(first))).value(QStringLiteral("title")).toString(), QStringLiteral("The first text."));
}

// The real engines' voices, each on a line of its own under its engine: espeak-ng's and
// Flite's used to show their name twice, as name and as a description that is the same.
void TestLecternExport::listVoicesNamesEachVoiceOnce()
{
    // The folder stays empty; the listing needs no input.
    const QTemporaryDir dir;
    const Run run = lecternExport(dir.path(), {QStringLiteral("--list-voices")});
    QCOMPARE(run.exitCode, 0);
    QStringList engines;
    QStringList names;
    for (const QString &line : run.output) {
        // A line not indented by two spaces is an engine heading.
        if (!line.startsWith(QLatin1String("  "))) {
            engines.append(line);
            continue;
        }
        // A voice line is its name, optionally followed by a tab and a description. A description
        // that just repeats the name fails the check.
        const QStringList fields = line.mid(2).split(QLatin1Char('\t'));
        QVERIFY2(fields.size() == 1 || (fields.size() == 2 && fields.at(1) != fields.at(0)), qPrintable(line));
        names.append(fields.first());
    }
    // Both engine headings must appear, as must a known voice name below them.
    QVERIFY2(engines.contains(QLatin1String("eSpeak NG:")) && engines.contains(QLatin1String("Flite:")), qPrintable(engines.join(u' ')));
    QVERIFY(names.contains(QLatin1String("Flite US English slt")));
    // removeDuplicates returns how many entries it removed, so 0 means each voice name appears
    // once in the whole listing.
    QCOMPARE(names.removeDuplicates(), 0);
}

// Each paragraph is read by its language's espeak-ng voice, and its WebVTT cue says the
// language where it is not the file's; a one-word quote is neither. SRT has no such mark.
void TestLecternExport::eachLanguageMarkedInWebVtt_data()
{
    using namespace MixedLanguages;
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("cues");

    // The first paragraph adds a sentence quoting two German words, which stays in the main
    // language. The & tests escaping.
    const QString quoting = English + QStringLiteral(" She whispered \"Gute Nacht\" to the sea & sky.");
    const QStringList paragraphs{quoting, German, French};
    // The first paragraph has no lang mark, so it takes the page's language; the others are marked
    // de and fr.
    const QString page = html(paragraphs, {QString(), QStringLiteral("de"), QStringLiteral("fr")});
    const QStringList vtt{QStringLiteral("--subtitles"), QStringLiteral("vtt")};
    // Expected WebVTT cue texts: the first paragraph splits into two sentence cues, & is written
    // &amp;, and paragraphs in another language are wrapped in a lang tag.
    const QStringList marked{English, QStringLiteral("She whispered \"Gute Nacht\" to the sea &amp; sky."),
                             QStringLiteral("<lang de>%1</lang>").arg(German), QStringLiteral("<lang fr>%1</lang>").arg(French)};
    QTest::newRow("marked page") << "mixed.html" << page.toUtf8() << vtt << marked;
    // Plain text has no marks, so the languages must be detected and give the same cues as the
    // marked page.
    QTest::newRow("unmarked text") << "mixed.txt" << plainText(paragraphs).toUtf8() << vtt << marked;
    // With --language de as the main language, the English cues get marks and the German one loses
    // its mark.
    QTest::newRow("German the main language") << "mixed.txt" << plainText(paragraphs).toUtf8()
                                              << vtt + QStringList{QStringLiteral("--language"), QStringLiteral("de")}
                                              << QStringList{QStringLiteral("<lang en>%1</lang>").arg(English),
                                                             QStringLiteral("<lang en>She whispered \"Gute Nacht\" to the sea &amp; sky.</lang>"),
                                                             German, QStringLiteral("<lang fr>%1</lang>").arg(French)};
    // With a single voice named, no cue is marked, since each paragraph is read by that voice.
    QTest::newRow("one voice for everything") << "mixed.html" << page.toUtf8()
                                              << vtt + QStringList{QStringLiteral("--voice"), QStringLiteral("eSpeak NG English (America)")}
                                              << QStringList{marked.at(0), marked.at(1), German, French};
    // SRT has neither language tags nor escaping, so the & stays as written.
    QTest::newRow("SRT unmarked") << "mixed.txt" << plainText(paragraphs).toUtf8()
                                  << QStringList{QStringLiteral("--subtitles"), QStringLiteral("srt")}
                                  << QStringList{English, QStringLiteral("She whispered \"Gute Nacht\" to the sea & sky."), German, French};
}

void TestLecternExport::eachLanguageMarkedInWebVtt()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, cues);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(input), text));
    const Run run = lecternExport(dir.path(), arguments + QStringList{QStringLiteral("--format"), QStringLiteral("wav"),
                                                                      QStringLiteral("-o"), QStringLiteral("out.wav"), input});
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.exitCode, 0);
    // The subtitle file takes the name of out.wav with the extension of the subtitle format.
    const QString subtitles = dir.filePath(arguments.contains(QLatin1String("srt")) ? QStringLiteral("out.srt") : QStringLiteral("out.vtt"));
    QFile file(subtitles);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList texts;
    // Cues are blocks separated by a blank line. The header block has no " --> " and is skipped,
    // and text starts at the third line of each block, after the identifier and the times.
    for (const QString &cue : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        if (cue.contains(QLatin1String(" --> ")))
            texts.append(cue.section(QLatin1Char('\n'), 2).trimmed());
    }
    QCOMPARE(texts, cues);
}

void TestLecternExport::languageWithoutVoiceIsNoted()
{
    QTemporaryDir dir;
    // The second paragraph is marked with a language code that no installed voice speaks.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("page.html")),
                             MixedLanguages::html({MixedLanguages::English, QStringLiteral("tlhIngan Hol Dajatlh'a'?")},
                                                  {QString(), QStringLiteral("tlh")}).toUtf8()));
    const Run run = lecternExport(dir.path(), {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("page.html")});
    QCOMPARE(run.exitCode, 0);
    // A language without a voice does not fail the run: it exits with 0, and one line on standard
    // error names the language and the voice that read it instead.
    QCOMPARE(run.errors, QStringList{QStringLiteral("lectern-export: page.html: no voice speaks tlh; eSpeak NG English (America) read it")});
    // The output must be larger than 44 bytes.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("page.wav"))).size() > 44);
}

LECTERN_TEST_MAIN(TestLecternExport, NeedsNothing)

#include "tst_lecternexport.moc"
