/*
 * Tests AudioExporter end to end with the one AudioRenderer made in initTestCase(). Each test
 * exports a short text or a generated EPUB into a QTemporaryDir. It then checks the result through
 * ffprobe's JSON, the decoded audio, or the subtitle text. The checks cover container and codec,
 * duration against exporter.seconds(), tags, chapter marks and where they fall in the pauses,
 * split files, cover pictures, and cue times against the voice's own events. They also check that
 * a cancel or a failure leaves the folder as it was. Helpers build the fixtures (TwoSections,
 * tideBook, withCover, picture) and read fields out of ffprobe's output.
 */
#include "audioexporter.h"
#include "audiorenderer.h"
#include "decodedaudio.h"
#include "documentfixtures.h"
#include "documentheadings.h"
#include "documenttext.h"
#include "errorof.h"
#include "ffprobe.h"
#include "lecternerror.h"
#include "speechevent.h"
#include "synthesisoutput.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// Two sections, two sentences each.
const QString TwoSections = QStringLiteral("The first part starts here. It has a second sentence.\n\n\n"
                                           "Then the second part follows. It ends the text.\n");

// What the voice reports for a text, as an engine hands it over.
class EventLog : public SynthesisOutput
{
public:
    // Records each non-Phoneme event's time as sample index over rate, grouped by type; for
    // example, sample 44100 at 22050 Hz is 2.0 s. rate must be set before the first call.
    bool deliver(const qint16 *, qsizetype count, QList<SpeechEvent> &events) override
    {
        for (const SpeechEvent &event : std::as_const(events)) {
            if (event.type != SpeechEvent::Phoneme)
                times[event.type].append(double(event.sample) / rate);
        }
        // Counts across calls, so after a render samples / rate is the rendered length.
        samples += count;
        // Always true, so the engine is never asked to stop.
        return true;
    }

    int rate = 0;
    qint64 samples = 0;
    QMap<int, QList<double>> times;
};

QString readAll(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file reads as an empty string, so checks on its content fail instead of
    // aborting.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A picture of `size` in `format` ("JPEG", "PNG"), as a book's cover.
QByteArray picture(const char *format, QSize size)
{
    // A solid picture with no alpha channel, encoded in memory in the named format.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// The book with `cover` as its cover picture, named by the manifest's cover-image (EPUB 3)
// or by <meta name="cover"> (EPUB 2).
DocumentFixtures::Entries withCover(DocumentFixtures::Entries entries, const QByteArray &cover, bool epub2)
{
    // Only package documents are edited; every entry ending in content.opf gets the cover item.
    for (auto &[name, content] : entries) {
        if (!name.endsWith(QLatin1String("content.opf")))
            continue;
        // The item is always declared image/jpeg, even for PNG or GIF bytes; the covers test still
        // expects a PNG cover to come out as png.
        content.replace("<manifest>", QByteArray("<manifest><item id=\"art\" href=\"media/cover.img\" media-type=\"image/jpeg\"")
                                          + (epub2 ? " />" : " properties=\"cover-image\" />"));
        // EPUB 2 names the cover by item id in a meta element; EPUB 3 uses the cover-image
        // property added above.
        if (epub2)
            content.replace("</metadata>", "<meta name=\"cover\" content=\"art\" /></metadata>");
    }
    // This is where the href media/cover.img points when the package document lies in EPUB/.
    entries.append({QStringLiteral("EPUB/media/cover.img"), cover});
    return entries;
}

// Three chapters, as pandoc makes a book.
DocumentFixtures::Entries tideBook()
{
    // Two sentences per chapter under distinct titles, so chapter marks can be checked by name.
    return DocumentFixtures::pandocStyleEpub(
        QStringLiteral("Tide Book"),
        {{QStringLiteral("Chapter One"), QStringLiteral("<p>The sea went out over the flats. Birds came down to feed.</p>")},
         {QStringLiteral("Chapter Two"), QStringLiteral("<p>The sand lay bare and wet. Children ran on it.</p>")},
         {QStringLiteral("Chapter Three"), QStringLiteral("<p>Then the sea came back. It always does.</p>")}});
}

// The streams of `probe` that are attached pictures (covers).
QList<QJsonObject> coverStreams(const QJsonObject &probe)
{
    QList<QJsonObject> covers;
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray()) {
        // Missing keys read as 0, so only streams whose attached_pic is 1 count as covers.
        if (stream.toObject().value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 1)
            covers.append(stream.toObject());
    }
    return covers;
}

QStringList chapterTitles(const QJsonArray &chapters)
{
    QStringList titles;
    for (const QJsonValue &chapter : chapters)
        titles.append(chapter.toObject().value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString());
    return titles;
}

double seconds(const QRegularExpressionMatch &match)
{
    // Hours, minutes and seconds with a fraction; 00:01:02.500 gives 62.5. An empty first group
    // reads as 0.
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toDouble();
}

} // namespace

class TestAudioExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void splitChapters();
    void subtitleTimes_data();
    void subtitleTimes();
    void covers_data();
    void covers();
    void audiobookChapters();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void failureLeavesNothing();
    void headingsOfRichText_data();
    void headingsOfRichText();
    void bookChaptersStartInThePauses();
    void cuesEndWithTheirSpeech();

private:
    std::unique_ptr<AudioRenderer> m_renderer;
};

void TestAudioExporter::initTestCase()
{
    // One renderer shared by every test, so the exports and subtitleTimes' reference renders use
    // the same voice.
    m_renderer = std::make_unique<AudioRenderer>(AudioRenderer::findVoice(QString()), 0, 100);
}

void TestAudioExporter::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("decoder");   // ffprobe's name for the container
    QTest::addColumn<QString>("codec");
    QTest::addColumn<double>("tolerance");  // seconds the codec adds or trims
    QTest::addColumn<int>("chapters");
    // MP3 frames hold 1152 samples; the encoder's delay and padding come to about two.
    QTest::newRow("mp3") << "mp3" << "mp3" << "mp3" << 0.12 << 2;
    QTest::newRow("ogg") << "ogg" << "ogg" << "vorbis" << 0.01 << 2;
    QTest::newRow("opus") << "opus" << "ogg" << "opus" << 0.03 << 2;
    QTest::newRow("flac") << "flac" << "flac" << "flac" << 0.001 << 2;
    // WAV carries no chapter marks, and plain PCM adds no delay, hence the millisecond tolerance.
    QTest::newRow("wav") << "wav" << "wav" << "pcm_s16le" << 0.001 << 0;
    // AAC frames hold 1024 samples; the file's edit list trims the encoder's delay.
    QTest::newRow("m4b") << "m4b" << "mp4" << "aac" << 0.05 << 2;
    QTest::newRow("m4a") << "m4a" << "mp4" << "aac" << 0.05 << 2;
}

// Each format decodes at the length rendered, with its tags and, where the format has
// them, a chapter mark for each section.
void TestAudioExporter::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, decoder);
    QFETCH(QString, codec);
    QFETCH(double, tolerance);
    QFETCH(int, chapters);

    QTemporaryDir dir;
    ExportOptions options;
    options.format = ExportFormat::fromName(format);
    options.album = QStringLiteral("Test album");
    AudioExporter exporter(*m_renderer, options);
    const QString fileName = dir.filePath(QStringLiteral("speech.") + format);
    // The return value lists every file written; here that is only fileName.
    const QStringList written = exporter.exportDocument({TwoSections, QStringLiteral("Two Parts"), {}}, fileName);
    QCOMPARE(written, QStringList{fileName});
    // Nothing else is left in the folder: no temporary files and no subtitles, since none were
    // asked for.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("speech.") + format});

    const QJsonObject probe = ffprobe(fileName);
    const QJsonObject fileFormat = probe.value(QStringLiteral("format")).toObject();
    // ffprobe's format_name may list several names separated by commas; the expected one only has
    // to be among them.
    QVERIFY2(fileFormat.value(QStringLiteral("format_name")).toString().split(QLatin1Char(',')).contains(decoder),
             qPrintable(fileFormat.value(QStringLiteral("format_name")).toString()));
    QStringList codecs;
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("audio"))
            codecs.append(stream.toObject().value(QStringLiteral("codec_name")).toString());
    }
    // Exactly one audio stream, using the expected codec.
    QCOMPARE(codecs, QStringList{codec});
    // Over three seconds, so each tolerance is small against the whole length.
    QVERIFY(exporter.seconds() > 3);
    const double duration = fileFormat.value(QStringLiteral("duration")).toString().toDouble();
    // With mp3's 0.12 s, a 4.00 s render may decode anywhere from 3.88 s to 4.12 s.
    QVERIFY2(std::abs(duration - exporter.seconds()) <= tolerance,
             qPrintable(QStringLiteral("%1 s decoded, %2 s rendered").arg(duration).arg(exporter.seconds())));

    const QVariantMap tags = ffprobeTags(probe);
    QCOMPARE(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Two Parts"));
    QCOMPARE(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Test album"));
    // The artist tag carries the voice's description.
    QCOMPARE(tags.value(QStringLiteral("artist")).toString(), m_renderer->voice()->GetDescription());

    const QJsonArray marks = probe.value(QStringLiteral("chapters")).toArray();
    QCOMPARE(marks.size(), chapters);
    // Only formats with marks check the second one: it is titled with its section's text and
    // starts more than a second from either end.
    if (chapters == 2) {
        const QJsonObject second = marks.at(1).toObject();
        QCOMPARE(second.value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Then the second part follows. It ends the text."));
        const double start = second.value(QStringLiteral("start_time")).toString().toDouble();
        QVERIFY2(start > 1 && start < exporter.seconds() - 1, qPrintable(QString::number(start)));
    }
}

// One file a chapter, numbered as tracks and named after the chapters.
void TestAudioExporter::splitChapters()
{
    QTemporaryDir dir;
    ExportOptions options;
    options.format = ExportFormat::Opus;
    options.splitChapters = true;
    options.subtitles = SubtitleFormat::Srt;
    AudioExporter exporter(*m_renderer, options);
    const QString folder = dir.filePath(QStringLiteral("book"));
    // `folder` does not exist yet; the export makes it.
    exporter.exportDocument({TwoSections, QStringLiteral("Book"), {}}, folder);
    // Sorted by name, each chapter gives an audio file and a subtitle file with the same stem: a
    // two-digit number and the chapter's text.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("01 - The first part starts here. It has a second sentence.opus"),
                          QStringLiteral("01 - The first part starts here. It has a second sentence.srt"),
                          QStringLiteral("02 - Then the second part follows. It ends the text.opus"),
                          QStringLiteral("02 - Then the second part follows. It ends the text.srt")}));
    const QVariantMap tags = ffprobeTags(ffprobe(QDir(folder).filePath(QStringLiteral("02 - Then the second part follows. It ends the text.opus"))));
    // Track numbers count the chapter files: the second of two.
    QCOMPARE(tags.value(QStringLiteral("track")).toString(), QStringLiteral("2"));
    QCOMPARE(tags.value(QStringLiteral("tracktotal")).toString(), QStringLiteral("2"));
    QCOMPARE(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Book"));
    QCOMPARE(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Then the second part follows. It ends the text."));
    // The second file's subtitles start at its own beginning.
    QVERIFY(readAll(QDir(folder).filePath(QStringLiteral("02 - Then the second part follows. It ends the text.srt")))
                .startsWith(QStringLiteral("1\n00:00:00,000 --> ")));
}

void TestAudioExporter::subtitleTimes_data()
{
    QTest::addColumn<QString>("subtitles");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QString>("timePattern");
    QTest::addColumn<double>("precision"); // half the file's unit of time, and a millisecond
    // SRT and VTT write milliseconds, so half of 0.001 s plus 0.001 gives 0.0015. LRC writes
    // hundredths, so 0.005 + 0.001 gives 0.006.
    QTest::newRow("srt sentences") << "srt" << int(SpeechEvent::Sentence)
                                   << R"(^(\d\d):(\d\d):(\d\d\.\d\d\d) --> )" << 0.0015;
    QTest::newRow("vtt sentences") << "vtt" << int(SpeechEvent::Sentence)
                                   << R"(^(\d\d):(\d\d):(\d\d\.\d\d\d) --> )" << 0.0015;
    // LRC word times are <mm:ss.xx> stamps. The empty first group keeps minutes and seconds in
    // groups 2 and 3, as seconds() reads them.
    QTest::newRow("lrc words") << "lrc" << int(SpeechEvent::Word) << R"(<()(\d\d):(\d\d\.\d\d)>)" << 0.006;
}

// Cue and word times are the times of the voice's own events, over both sections (the
// second rendered after the first and the pause that ends it), within the file format's
// precision, and so well within one audio frame.
void TestAudioExporter::subtitleTimes()
{
    QFETCH(QString, subtitles);
    QFETCH(int, eventType);
    QFETCH(QString, timePattern);
    QFETCH(double, precision);

    EventLog log;
    log.rate = m_renderer->sampleRate();
    // The text is split where the second section begins, and each half is rendered on its own.
    const qsizetype secondStart = TwoSections.indexOf(QStringLiteral("Then"));
    m_renderer->render(TwoSections.left(secondStart), log);
    // value() gives an empty list for an event type that never occurred.
    const QList<double> firstTimes = log.times.value(eventType);
    const double firstLength = double(log.samples) / log.rate;
    // Cleared so the second render's times are kept apart; samples keeps growing but is not read
    // again.
    log.times.clear();
    m_renderer->render(TwoSections.mid(secondStart), log);
    QList<double> expected = firstTimes;
    const qsizetype second = expected.size();
    // Shifted by the first section's length: an event at 0.4 s after a 3.2 s first section is
    // expected at 3.6 s.
    for (double time : log.times.value(eventType))
        expected.append(firstLength + time);

    QTemporaryDir dir;
    ExportOptions options;
    options.format = ExportFormat::Flac;
    options.subtitles = subtitleFormatFromName(subtitles);
    AudioExporter exporter(*m_renderer, options);
    exporter.exportDocument({TwoSections, {}, {}}, dir.filePath(QStringLiteral("speech.flac")));
    const QString text = readAll(dir.filePath(QStringLiteral("speech.") + subtitles));
    QList<double> times;
    const QRegularExpression time(timePattern, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : time.globalMatch(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))))
        times.append(seconds(match));
    // Every event of the chosen type must appear as exactly one written time.
    QCOMPARE(times.size(), expected.size());
    // The second section starts after the first one's pause, which may have grown.
    const double pause = times.at(second) - expected.at(second);
    // The pause may shrink only within precision and grow by less than half a second.
    QVERIFY2(pause > -precision && pause < 0.5, qPrintable(QString::number(pause)));
    for (qsizetype i = second; i < times.size(); ++i)
        expected[i] += pause;
    for (qsizetype i = 0; i < times.size(); ++i)
        QVERIFY2(std::abs(times.at(i) - expected.at(i)) <= precision,
                 qPrintable(QStringLiteral("time %1: %2 s written, %3 s in the events").arg(i).arg(times.at(i)).arg(expected.at(i))));
}

void TestAudioExporter::covers_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("pictureFormat");
    QTest::addColumn<bool>("epub2");
    QTest::addColumn<QString>("codec"); // ffprobe's name for the cover's; empty: no cover

    QTest::newRow("mp3, an EPUB 3 cover") << "mp3" << QByteArray("JPEG") << false << "mjpeg";
    QTest::newRow("flac, an EPUB 2 cover") << "flac" << QByteArray("PNG") << true << "png";
    QTest::newRow("ogg") << "ogg" << QByteArray("JPEG") << false << "mjpeg";
    QTest::newRow("opus") << "opus" << QByteArray("PNG") << true << "png";
    QTest::newRow("m4b") << "m4b" << QByteArray("JPEG") << false << "mjpeg";
    QTest::newRow("m4a, an EPUB 2 cover") << "m4a" << QByteArray("PNG") << true << "png";
    // WAV carries no cover.
    QTest::newRow("wav carries none") << "wav" << QByteArray("JPEG") << false << "";
    QTest::newRow("a GIF is no cover") << "mp3" << QByteArray("GIF") << false << "";
}

// A book's cover picture goes into the audio as the picture players show.
void TestAudioExporter::covers()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, pictureFormat);
    QFETCH(bool, epub2);
    QFETCH(QString, codec);

    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("tides.epub"));
    // 120 by 180 pixels, read back as the cover stream's width and height.
    QVERIFY(DocumentFixtures::writeZip(book, withCover(tideBook(), picture(pictureFormat.constData(), {120, 180}), epub2)));
    ExportOptions options;
    options.format = ExportFormat::fromName(format);
    AudioExporter exporter(*m_renderer, options);
    const QString fileName = dir.filePath(QStringLiteral("tides.") + format);
    exporter.exportDocument(DocumentText::load(book), fileName);

    const QJsonObject probe = ffprobe(fileName);
    const QList<QJsonObject> covers = coverStreams(probe);
    // Exactly one cover stream, or none when no codec is expected.
    QCOMPARE(covers.size(), codec.isEmpty() ? 0 : 1);
    if (codec.isEmpty())
        return;
    QCOMPARE(covers.first().value(QStringLiteral("codec_name")).toString(), codec);
    QCOMPARE(covers.first().value(QStringLiteral("width")).toInt(), 120);
    QCOMPARE(covers.first().value(QStringLiteral("height")).toInt(), 180);
    // The book's title also reaches the tags.
    QCOMPARE(ffprobeTags(probe).value(QStringLiteral("title")).toString(), QStringLiteral("Tide Book"));
}

// An audiobook's chapters are the book's, each mark where the FLAC export (whose marks
// lie in the pause before each chapter's speech) puts it, and just before the speech
// as the AAC decodes: the encoder's delay does not shift them.
void TestAudioExporter::audiobookChapters()
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("tides.epub"));
    QVERIFY(DocumentFixtures::writeZip(book, tideBook()));
    const ExportDocument document = DocumentText::load(book);
    ExportOptions options;
    options.format = ExportFormat::Flac;
    // The FLAC export of the same document with the same renderer gives the reference marks.
    AudioExporter lossless(*m_renderer, options);
    lossless.exportDocument(document, dir.filePath(QStringLiteral("tides.flac")));
    const QJsonArray expected = ffprobe(dir.filePath(QStringLiteral("tides.flac"))).value(QStringLiteral("chapters")).toArray();
    options.format = ExportFormat::M4b;
    AudioExporter exporter(*m_renderer, options);
    const QString fileName = dir.filePath(QStringLiteral("tides.m4b"));
    exporter.exportDocument(document, fileName);

    const QJsonArray chapters = ffprobe(fileName).value(QStringLiteral("chapters")).toArray();
    // The book's title comes first as a chapter of its own, followed by the three chapters.
    QCOMPARE(chapterTitles(chapters), (QStringList{QStringLiteral("Tide Book"), QStringLiteral("Chapter One"),
                                                   QStringLiteral("Chapter Two"), QStringLiteral("Chapter Three")}));
    QCOMPARE(chapters.size(), expected.size());
    const DecodedAudio audio = decodeAudio(fileName);
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const double start = chapters.at(i).toObject().value(QStringLiteral("start_time")).toString().toDouble();
        const double mark = expected.at(i).toObject().value(QStringLiteral("start_time")).toString().toDouble();
        // Each M4B mark must lie within 50 ms of its FLAC mark.
        QVERIFY2(std::abs(start - mark) <= 0.05, qPrintable(QStringLiteral("chapter %1 at %2 s, marked at %3 s").arg(i).arg(start).arg(mark)));
        // The first time from the mark onward that rises above 0.02 must come within 0.1 s, so the
        // AAC delay has not moved speech away from its mark.
        const double speech = audio.firstAbove(0.02, start);
        QVERIFY2(speech >= start && speech - start <= 0.1, qPrintable(QStringLiteral("chapter %1 at %2 s, its speech at %3 s").arg(i).arg(start).arg(speech)));
    }
    // The last chapter ends at the rendered length, within 50 ms.
    const double end = chapters.last().toObject().value(QStringLiteral("end_time")).toString().toDouble();
    QVERIFY2(std::abs(end - exporter.seconds()) <= 0.05, qPrintable(QString::number(end)));
}

void TestAudioExporter::cancelLeavesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("mp3") << "mp3";
    QTest::newRow("m4b") << "m4b";
}

// Cancelled halfway, the export leaves no file and the file it would replace as it was.
void TestAudioExporter::cancelLeavesNothing()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("speech.") + format);
    // This is the file the export would replace; it must survive the cancel unchanged.
    QVERIFY(writeFile(fileName, "the old file"));

    ExportOptions options;
    options.format = ExportFormat::fromName(format);
    // Subtitles are asked for too, so their file must also be left out.
    options.subtitles = SubtitleFormat::Lrc;
    AudioExporter exporter(*m_renderer, options);
    int reported = 0;
    // Cancels at the first progress report above zero, well before the export could finish.
    exporter.setProgressHandler([&](int percent) {
        reported = percent;
        if (percent > 0)
            exporter.cancel();
    });
    // Four copies of the text give enough work for the cancel to land partway through.
    QCOMPARE(errorOf([&] { exporter.exportDocument({TwoSections.repeated(4), {}, {}}, fileName); }),
             QStringLiteral("The export was cancelled"));
    // The last report stayed below 100, so the export did not finish before the cancel.
    QVERIFY(reported < 100);
    // Only the old file remains: no partial output, no subtitles, no temporary files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fileName).fileName()});
    QCOMPARE(readAll(fileName), QStringLiteral("the old file"));
}

void TestAudioExporter::failureLeavesNothing()
{
    QTemporaryDir dir;
    ExportOptions options;
    // With splitChapters the output path is a folder, which must then be created.
    options.splitChapters = true;
    AudioExporter exporter(*m_renderer, options);
    // The folder for the chapters' files cannot be made where a file stands.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = dir.filePath(QStringLiteral("file/book"));
    QCOMPARE(errorOf([&] { exporter.exportDocument({TwoSections, {}, {}}, folder); }),
             QStringLiteral("Cannot make the folder %1").arg(folder));
    // Subtitles that cannot go in place fail the export after the rendering: the audio
    // rendered does not go in place either.
    options.splitChapters = false;
    options.subtitles = SubtitleFormat::Srt;
    AudioExporter withSubtitles(*m_renderer, options);
    // A folder named speech.srt stands where the subtitles for speech.mp3 would go.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("speech.srt")));
    // The error names the subtitle path; the final listing shows that speech.mp3 was not left
    // behind either.
    QCOMPARE(errorOf([&] { withSubtitles.exportDocument({TwoSections, {}, {}}, dir.filePath(QStringLiteral("speech.mp3"))); }),
             QStringLiteral("Cannot save the file %1: a folder of that name is in the way").arg(dir.filePath(QStringLiteral("speech.srt"))));
    // Removed so that the final listing can show only the blocker.
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("speech.srt")));
    // No text: nothing to write, and nothing written.
    QCOMPARE(errorOf([&] { exporter.exportDocument({QStringLiteral(" \n "), {}, {}}, dir.filePath(QStringLiteral("x.mp3"))); }),
             QStringLiteral("There is no text to export"));
    // After three failures the folder holds only the blocker: no chapter folder, audio, subtitles
    // or x.mp3.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")});
}

void TestAudioExporter::headingsOfRichText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("headings");

    // A single h1 divides nothing, so the h2 headings are the chapters.
    QTest::newRow("a title above chapters")
        << QStringLiteral("<h1>Book</h1><h2>One</h2><p>a</p><h2>Two</h2><p>b</p>") << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // Two h1 headings divide the text, so the h2 headings inside them are sections, not chapters.
    QTest::newRow("chapters with sections")
        << QStringLiteral("<h1>One</h1><h2>a</h2><p>a</p><h2>b</h2><h1>Two</h1><p>c</p>")
        << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // No level has more than one heading, so there are no chapters.
    QTest::newRow("one heading divides nothing") << QStringLiteral("<h1>Only</h1><p>x</p><h3>Aside</h3>") << QStringList();
    // A heading that is only a space is skipped, leaving One and Two.
    QTest::newRow("an empty heading is none")
        << QStringLiteral("<h2>One</h2><p>a</p><h2> </h2><h2>Two</h2>") << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("no headings") << QStringLiteral("<p>a</p><p><b>b</b></p>") << QStringList();
}

// The chapters of a rich text are its headings of the outermost level that divides it.
void TestAudioExporter::headingsOfRichText()
{
    QFETCH(QString, html);
    QFETCH(QStringList, headings);
    QTextDocument document;
    document.setHtml(html);
    QCOMPARE(DocumentHeadings::of(document), headings);
}

// A book as pandoc makes it exports as its chapters, titled as its contents name them:
// each mark lies in the pause just before the chapter's first sentence, and each file of
// one per chapter ends in the pause after its last.
void TestAudioExporter::bookChaptersStartInThePauses()
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("tides.epub"));
    QVERIFY(DocumentFixtures::writeZip(book, tideBook()));
    const ExportDocument document = DocumentText::load(book);
    // The book's title first, then the three chapters, as the marks must be titled.
    const QStringList titles{QStringLiteral("Tide Book"), QStringLiteral("Chapter One"), QStringLiteral("Chapter Two"),
                             QStringLiteral("Chapter Three")};
    // Speech is well above this; what is below it is a pause.
    constexpr double Quiet = 0.01;

    ExportOptions options;
    options.format = ExportFormat::Flac;
    AudioExporter exporter(*m_renderer, options);
    const QString fileName = dir.filePath(QStringLiteral("tides.flac"));
    exporter.exportDocument(document, fileName);
    const QJsonArray marks = ffprobe(fileName).value(QStringLiteral("chapters")).toArray();
    const DecodedAudio audio = decodeAudio(fileName);
    QStringList marked;
    for (const QJsonValue &value : marks) {
        const QJsonObject mark = value.toObject();
        marked.append(mark.value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString());
        const double start = mark.value(QStringLiteral("start_time")).toString().toDouble();
        // Speech, at twice Quiet, must begin within 50 ms after the mark.
        const double speech = audio.firstAbove(2 * Quiet, start);
        QVERIFY2(speech >= start && speech - start <= 0.05, qPrintable(QStringLiteral("%1 at %2 s, its speech at %3 s")
                                                                         .arg(marked.last()).arg(start).arg(speech)));
        // The 50 ms before the mark must be quiet, so the mark lies inside the pause.
        QVERIFY2(audio.rms(start - 0.05, start) < Quiet, qPrintable(marked.last()));
    }
    QCOMPARE(marked, titles);

    options.splitChapters = true;
    AudioExporter splitter(*m_renderer, options);
    // Split into the folder `tides`; one file per title, returned in chapter order.
    const QStringList files = splitter.exportDocument(document, dir.filePath(QStringLiteral("tides")));
    QCOMPARE(files.size(), titles.size());
    for (const QString &file : files) {
        const DecodedAudio part = decodeAudio(file);
        // Each file holds speech overall and ends in 50 ms of quiet.
        QVERIFY2(part.rms(0, part.seconds()) > 2 * Quiet, qPrintable(file));
        QVERIFY2(part.rms(part.seconds() - 0.05, part.seconds()) < Quiet, qPrintable(file));
    }
}

// A cue ends where its sentence's sound does, not in the middle of it nor at the next.
void TestAudioExporter::cuesEndWithTheirSpeech()
{
    QTemporaryDir dir;
    ExportOptions options;
    options.format = ExportFormat::Flac;
    options.subtitles = SubtitleFormat::Srt;
    AudioExporter exporter(*m_renderer, options);
    exporter.exportDocument({TwoSections, {}, {}}, dir.filePath(QStringLiteral("speech.flac")));
    const DecodedAudio audio = decodeAudio(dir.filePath(QStringLiteral("speech.flac")));
    const QString cues = readAll(dir.filePath(QStringLiteral("speech.srt"))).replace(QLatin1Char(','), QLatin1Char('.'));
    // Captures the end time at the end of each cue's timing line.
    static const QRegularExpression end(QStringLiteral(R"( --> (\d\d):(\d\d):(\d\d\.\d\d\d)$)"), QRegularExpression::MultilineOption);
    int count = 0;
    for (const QRegularExpressionMatch &match : end.globalMatch(cues)) {
        const double at = seconds(match);
        // The 100 ms before a cue ends must still be loud and the 50 ms after it quiet, so the end
        // falls where the sound stops.
        QVERIFY2(audio.rms(at - 0.1, at) > 0.02, qPrintable(QStringLiteral("cue %1 ends at %2 s, after its sound").arg(count).arg(at)));
        QVERIFY2(audio.rms(at, at + 0.05) < 0.01, qPrintable(QStringLiteral("cue %1 ends at %2 s, in its sound").arg(count).arg(at)));
        ++count;
    }
    // TwoSections has four sentences, so there are four cues.
    QCOMPARE(count, 4);
}

LECTERN_TEST_MAIN(TestAudioExporter, NeedsNothing)

#include "tst_audioexporter.moc"
