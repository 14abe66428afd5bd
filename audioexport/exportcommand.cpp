/*
 * Runs the lectern-export command. run() builds the parser with public and hidden options;
 * execute() checks every option once into m_options, and resolveOutputs() fills m_jobs with one
 * input and one output each. A single job is converted in this process by convert(). Several jobs
 * go to child processes of this same program, started with --worker, at most -j at a time, and a
 * new one starts as each finishes. A worker reports progress to its parent as one percentage per
 * line on standard output and its error on standard error. Errors are printed only after every job
 * ends, and the exit status is 2 for a bad command line, 1 when any input failed and 0 otherwise.
 */
#include "exportcommand.h"

#include "audioexporter.h"
#include "audiorenderer.h"
#include "documentformat.h"
#include "documenttext.h"
#include "exportquality.h"
#include "languagerenderers.h"
#include "languagevoices.h"
#include "lecternerror.h"
#include "pronunciationlist.h"
#include "textlanguage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Marks a child started by runChildren(). In a worker, progress goes to standard output as bare
// numbers, lexicon problems are not printed again, voice errors get no --list-voices hint, and no
// progress bar is drawn.
const QString WorkerOption = QStringLiteral("worker");
// MP3's bit rates at the voices' 22-24 kHz run from 8 to 160 kb/s.
constexpr int MinimumBitrate = 8;
constexpr int MaximumBitrate = 160;
// The input name that means standard input. convert() reads it through
// DocumentText::readStandardInput(), and resolveOutputs() names its output "standard-input" inside
// an output folder.
const QString StandardInput = QStringLiteral("-");

// The export under way in this process, for the signals that end it.
std::atomic<AudioExporter *> currentExport = nullptr;

// Signal handler for SIGINT and SIGTERM. It does nothing when no export is under way, since
// convert() sets currentExport only around exportDocument() and clears it on every way out.
void stopExport(int)
{
    if (AudioExporter *exporter = currentExport.load())
        exporter->cancel();
}

// Encodes the line in the local 8-bit encoding for the console and ends it with a newline.
void printError(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

// QCommandLineParser::process() ends the program itself on --help or an unknown option, so
// execute() only ever sees a parsed command line.
int ExportCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts texts into spoken audio files. An input is any file the Lectern reader opens, or - for standard input."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("voice"), QStringLiteral("The voice that speaks everything, by name (see --list-voices); auto (the default): "
                                       "each language of the text is read by a voice of its own."), QStringLiteral("NAME|auto"),
         QStringLiteral("auto")},
        {QStringLiteral("language"), QStringLiteral("The language of the text where it does not say, as a tag such as de or en-GB; "
                                          "by default the voice's."), QStringLiteral("xx")},
        {QStringLiteral("list-voices"), QStringLiteral("Lists the voices that can speak into files, and ends.")},
        {QStringLiteral("rate"), QStringLiteral("The speed, -10 (slowest) to 10; 0 by default."), QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("volume"), QStringLiteral("The volume, 0 to 100; 100 by default."), QStringLiteral("N"), QStringLiteral("100")},
        {QStringLiteral("format"), QStringLiteral("mp3 (default), ogg, opus, flac, wav, m4b (AAC, an audiobook), m4a (AAC), or epub: an EPUB 3 book "
                                        "with its audio, whose text is highlighted sentence by sentence as it plays."), QStringLiteral("F"), QStringLiteral("mp3")},
        {QStringLiteral("quality"), QStringLiteral("low, medium (default) or high: smaller files or better sound, in the lossy formats."),
         QStringLiteral("low|medium|high"), QStringLiteral("medium")},
        {QStringLiteral("bitrate"), QStringLiteral("The bit rate of MP3 and Opus files in kb/s (8 to 160), in place of --quality."),
         QStringLiteral("N")},
        {QStringLiteral("subtitles"), QStringLiteral("Also writes subtitles beside the audio: srt, vtt or lrc."), QStringLiteral("srt|vtt|lrc")},
        {QStringLiteral("split"), QStringLiteral("chapters: one file per chapter, NN - Title.ext, in a folder."), QStringLiteral("chapters")},
        {QStringLiteral("footnotes"), QStringLiteral("A PDF's or a scan's footnotes: after (read after the paragraph citing them; default) or skip."),
         QStringLiteral("after|skip"), QStringLiteral("after")},
        {QStringLiteral("lexicon"),
         QStringLiteral("How words are said: a pronunciation lexicon (PLS) or a Lectern pronunciation list; "
                        "may be given several times, the earlier winning."),
         QStringLiteral("FILE")},
        {QStringLiteral("j"), QStringLiteral("Converts N inputs at a time; the number of cores by default."), QStringLiteral("N"),
         QString::number(QThread::idealThreadCount())},
        {QStringLiteral("o"),
         QStringLiteral("The output file for one input, or the output folder for several or when it ends in /; "
                        "a missing folder is made."),
         QStringLiteral("OUT")},
    });
    // For the reader's Export Audio window, which runs this program with them.
    QList<QCommandLineOption> internal{
        QCommandLineOption(WorkerOption),
        QCommandLineOption(QStringLiteral("title"), QString(), QStringLiteral("TITLE")),
        QCommandLineOption(QStringLiteral("album"), QString(), QStringLiteral("ALBUM")),
        // The headings of the text on standard input, one option each, in order.
        QCommandLineOption(QStringLiteral("heading"), QString(), QStringLiteral("HEADING")),
    };
    // The hidden options are accepted like the others but left out of --help.
    for (QCommandLineOption &option : internal) {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The files to convert, or - for standard input."),
                                 QStringLiteral("INPUT…"));
    parser.process(arguments);
    ExportCommand command(parser);
    return command.execute();
}

ExportCommand::ExportCommand(QCommandLineParser &parser)
    : m_parser(parser)
{
}

// The order of the checks matters. --list-voices comes first, so it needs no input. The format is
// set before bitrate(), which rejects --bitrate for formats other than MP3 and Opus. The outputs
// are resolved last, so a bad option fails before any folder is made. A LecternError in this block
// ends the run with status 2 before any conversion starts.
int ExportCommand::execute()
{
    try {
        if (m_parser.isSet(QStringLiteral("list-voices")))
            return listVoices();
        m_options.format = ExportFormat::fromName(m_parser.value(QStringLiteral("format")));
        if (m_parser.isSet(QStringLiteral("subtitles")))
            m_options.subtitles = subtitleFormatFromName(m_parser.value(QStringLiteral("subtitles")));
        if (m_parser.isSet(QStringLiteral("split"))) {
            if (m_parser.value(QStringLiteral("split")) != QLatin1String("chapters"))
                throw LecternError(QStringLiteral("--split takes \"chapters\", not \"%1\"").arg(m_parser.value(QStringLiteral("split"))));
            m_options.splitChapters = true;
        }
        // An EPUB output is a single book, so it cannot be split into chapters or given separate
        // subtitle files.
        if (m_options.format.isBook() && (m_options.splitChapters || m_options.subtitles != SubtitleFormat::None))
            throw LecternError(QStringLiteral("--format epub makes one book with its own timing: it takes no --split or --subtitles"));
        m_options.footnotes = footnoteReading();
        m_options.quality = exportQualityFromName(m_parser.value(QStringLiteral("quality")));
        if (m_parser.isSet(QStringLiteral("bitrate")))
            m_options.bitrate = bitrate();
        m_options.album = m_parser.value(QStringLiteral("album"));
        m_options.pronunciation = lexicons();
        bool ok = false;
        // -j is checked here although only runChildren() uses it, so "-j 0" or "-j x" fails even
        // with one input.
        const int parallel = m_parser.value(QStringLiteral("j")).toInt(&ok);
        if (!ok || parallel < 1)
            throw LecternError(QStringLiteral("-j takes a number of inputs above 0, not \"%1\"").arg(m_parser.value(QStringLiteral("j"))));
        if (m_parser.positionalArguments().isEmpty())
            throw LecternError(QStringLiteral("No input given (see --help)"));
        // The tag must come back from TextLanguage::checked() unchanged; anything it rewrites
        // counts as wrong.
        if (const QString language = m_parser.value(QStringLiteral("language")); TextLanguage::checked(language) != language)
            throw LecternError(QStringLiteral("--language takes a language tag such as de or en-GB, not \"%1\"").arg(language));
        // Checked here, so that a wrong voice or rate is said once, not once per input.
        AudioRenderer(voice(), m_parser.value(QStringLiteral("rate")).toInt(), m_parser.value(QStringLiteral("volume")).toInt());
        resolveOutputs();
    } catch (const LecternError &error) {
        printError(QStringLiteral("lectern-export: %1").arg(error.message()));
        return 2;
    }
    // The progress bar is drawn with carriage returns, so it is drawn only when standard error is
    // a terminal and this is not a worker, whose progress goes to its parent instead.
    m_terminal = isatty(STDERR_FILENO) && !m_parser.isSet(WorkerOption);
    // One job runs here, with standard input read directly. A worker always has one job, and it
    // reports progress to its parent when --worker is set.
    if (m_jobs.size() == 1) {
        Job &job = m_jobs.first();
        job.error = convert(job.input, job.output, m_parser.isSet(WorkerOption));
    } else {
        runChildren();
    }
    // Ends the line the carriage-return progress bar kept rewriting, so the errors that follow
    // start on a line of their own.
    if (m_terminal)
        std::fputs("\n", stderr);
    int failures = 0;
    // Failures are reported per input, after all jobs end, so their output does not interleave
    // with the progress bar.
    for (const Job &job : std::as_const(m_jobs)) {
        if (!job.error.isEmpty()) {
            printError(QStringLiteral("lectern-export: %1: %2").arg(job.input, job.error));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// Where each input goes: -o names the file for one input and the folder for several, or
// for any number when it ends in a slash; without it each goes beside its input. With
// --split chapters, each output is a folder.
void ExportCommand::resolveOutputs()
{
    // Examples: "a.txt b.pdf -o out" gives out/a.mp3 and out/b.mp3. "a.txt -o book.mp3" gives
    // book.mp3. "/x/a.txt" without -o gives /x/a.mp3, or the folder /x/a with --split chapters.
    // completeBaseName() keeps all but the last suffix, so "a.tar.gz" becomes "a.tar".
    const QStringList inputs = m_parser.positionalArguments();
    const QString out = m_parser.value(QStringLiteral("o"));
    const bool intoFolder = !out.isEmpty() && (inputs.size() > 1 || out.endsWith(QLatin1Char('/')));
    const QString suffix = m_options.splitChapters ? QString() : QLatin1Char('.') + m_options.format.extension();
    for (const QString &input : inputs) {
        const bool standardInput = input == StandardInput;
        // Without -o the output goes beside the input, and "-" has no folder to go beside.
        if (standardInput && out.isEmpty())
            throw LecternError(QStringLiteral("Standard input (-) has no place to go: name the output with -o"));
        const QString baseName = standardInput ? QStringLiteral("standard-input") : QFileInfo(input).completeBaseName();
        QString output;
        if (intoFolder)
            output = QDir(out).filePath(baseName + suffix);
        else if (!out.isEmpty())
            output = out;
        else
            output = QFileInfo(input).dir().filePath(baseName + suffix);
        // Every job starts with no error, 0 percent and no process. m_jobs is filled only here,
        // and startNext() relies on its elements keeping their place.
        m_jobs.append({input, output, {}, 0, nullptr});
    }
    // Checked after the loop, since only one child can be given the standard input read once in
    // runChildren().
    if (inputs.count(StandardInput) > 1)
        throw LecternError(QStringLiteral("Standard input (-) can be given once"));
    // mkpath() also succeeds when the folder already exists, and the folder is made only for
    // folder outputs.
    if (intoFolder && !QDir().mkpath(out))
        throw LecternError(QStringLiteral("Cannot make the folder %1").arg(out));
}

// The entries of every --lexicon in order; entries a file gets wrong are told, once,
// and left out, while a file that cannot be read at all stops the conversion.
QList<PronunciationEntry> ExportCommand::lexicons() const
{
    // Entries are appended file by file in command-line order, so an earlier file's entries come
    // first.
    QList<PronunciationEntry> entries;
    for (const QString &fileName : m_parser.values(QStringLiteral("lexicon"))) {
        const PronunciationList::Imported imported = PronunciationList::read(fileName);
        // The parent has already printed these problems in its own execute(), so a worker reading
        // the same files stays quiet.
        if (!m_parser.isSet(WorkerOption)) {
            for (const QString &problem : imported.problems)
                printError(QStringLiteral("lectern-export: %1: %2 (left out)").arg(fileName, problem));
        }
        entries += imported.entries;
    }
    return entries;
}

// Examples: "--bitrate 200" is rejected as out of range. "--bitrate 64 --format flac" is rejected
// for the format, which needs m_options.format to be set already.
int ExportCommand::bitrate() const
{
    const QString value = m_parser.value(QStringLiteral("bitrate"));
    bool ok = false;
    const int kbps = value.toInt(&ok);
    if (!ok || kbps < MinimumBitrate || kbps > MaximumBitrate)
        throw LecternError(QStringLiteral("--bitrate takes kb/s from %1 to %2, not \"%3\"").arg(MinimumBitrate).arg(MaximumBitrate).arg(value));
    if (m_options.format != ExportFormat::Mp3 && m_options.format != ExportFormat::Opus)
        throw LecternError(QStringLiteral("--bitrate sets MP3 and Opus files; %1 takes --quality").arg(m_options.format.displayName()));
    return kbps;
}

FootnoteReading ExportCommand::footnoteReading() const
{
    const QString value = m_parser.value(QStringLiteral("footnotes"));
    if (value == QLatin1String("after"))
        return FootnoteReading::AfterParagraph;
    if (value == QLatin1String("skip"))
        return FootnoteReading::Skip;
    // Any value other than the two is rejected; the default "after" comes from the option.
    throw LecternError(QStringLiteral("--footnotes takes \"after\" or \"skip\", not \"%1\"").arg(value));
}

bool ExportCommand::voicePerLanguage() const
{
    return m_parser.value(QStringLiteral("voice")) == QLatin1String("auto");
}

// The voice asked for; on the command line, a name not found points to the list. Reading
// each language with its own voice, the main voice is the text's language's.
SpObjectTokenPtr ExportCommand::voice() const
{
    // A named voice is found by that name. With auto and no --language, the main voice is the
    // fallback. With a language, the main voice is chosen from the voices that can render to
    // files, so a voice that only speaks aloud is never picked. The fallback is used when
    // LanguageVoices has none for the language.
    try {
        if (!voicePerLanguage())
            return AudioRenderer::findVoice(m_parser.value(QStringLiteral("voice")));
        const SpObjectTokenPtr fallback = AudioRenderer::findVoice(QString());
        const QString language = m_parser.value(QStringLiteral("language"));
        if (language.isEmpty())
            return fallback;
        SpObjectTokens renderable;
        for (const SpObjectTokenPtr &voice : AudioRenderer::voices()) {
            if (AudioRenderer::canRender(*voice))
                renderable.append(voice);
        }
        const SpObjectTokenPtr own = LanguageVoices(fallback, renderable).voiceFor(language);
        return own ? own : fallback;
    } catch (const LecternError &error) {
        // A worker passes the error on unchanged, since the hint is meant only for someone at the
        // command line.
        if (m_parser.isSet(WorkerOption))
            throw;
        throw LecternError(error.message() + QStringLiteral(" (see --list-voices)"));
    }
}

// Under each engine's name, its voices: name, and after a tab the description where it
// says more than the name (for most voices they are the same). Voices that only speak
// aloud cannot be exported and are left out.
int ExportCommand::listVoices() const
{
    // A vendor heading is printed whenever the vendor differs from the previous voice's. Voices
    // from vendors A, A, B print "A:", two voices, "B:", one voice; a vendor whose voices are not
    // adjacent gets its heading again.
    QString engine;
    for (const SpObjectTokenPtr &voice : AudioRenderer::voices()) {
        if (!AudioRenderer::canRender(*voice))
            continue;
        if (const QString vendor = voice->GetAttribute(QStringLiteral("Vendor")); vendor != engine) {
            engine = vendor;
            std::printf("%s:\n", engine.toLocal8Bit().constData());
        }
        QString line = voice->GetAttribute(QStringLiteral("Name"));
        if (const QString description = voice->GetDescription(); !description.isEmpty() && description != line)
            line += QLatin1Char('\t') + description;
        std::printf("  %s\n", line.toLocal8Bit().constData());
    }
    return 0;
}

QString ExportCommand::convert(const QString &input, const QString &output, bool reportToParent) const
{
    try {
        // Standard input is read without the --footnotes setting, which DocumentText::load() takes
        // for files.
        ExportDocument document = input == StandardInput ? DocumentText::readStandardInput() : DocumentText::load(input, m_options.footnotes);
        if (m_parser.isSet(QStringLiteral("title")))
            document.title = m_parser.value(QStringLiteral("title"));
        if (m_parser.isSet(QStringLiteral("heading")))
            document.headings = m_parser.values(QStringLiteral("heading"));
        // A read-along book made of a book keeps the book's own pages.
        if (m_options.format.isBook() && input != StandardInput && DocumentFormats::sniff(input) == DocumentFormat::Epub)
            document.book = input;
        const int rate = m_parser.value(QStringLiteral("rate")).toInt();
        const int volume = m_parser.value(QStringLiteral("volume")).toInt();
        // A new renderer is built per conversion from the voice, rate and volume that execute()
        // already checked.
        const AudioRenderer renderer(voice(), rate, volume);
        const LanguageRenderers languages(renderer, m_parser.value(QStringLiteral("language")), rate, volume);
        AudioExporter exporter(renderer, m_options);
        // The per-language renderers are used only with --voice auto; otherwise one voice reads
        // everything.
        if (voicePerLanguage())
            exporter.setLanguageRenderers(&languages);
        // A worker flushes after each line so that the pipe passes the percentage on at once and
        // the parent's readyReadStandardOutput fires. On a terminal, 37% draws 18 '#' in the
        // 50-wide bar.
        exporter.setProgressHandler([this, reportToParent](int percent) {
            if (reportToParent) {
                std::printf("%d\n", percent);
                std::fflush(stdout);
            } else if (m_terminal) {
                std::fprintf(stderr, "\r[%-50s] %3d%%", QByteArray(percent / 2, '#').constData(), percent);
            }
        });
        // currentExport is set before the handlers are installed and cleared after the export, so
        // a signal only ever cancels a live exporter.
        currentExport = &exporter;
        std::signal(SIGINT, stopExport);
        std::signal(SIGTERM, stopExport);
        exporter.exportDocument(document, output);
        currentExport = nullptr;
        // Languages the text uses but no voice speaks were read by the main voice; these notices
        // are printed even when the conversion succeeded.
        for (const QString &language : languages.missing())
            printError(QStringLiteral("lectern-export: %1: no voice speaks %2; %3 read it")
                           .arg(input, TextLanguage::name(language), renderer.voice()->GetAttribute(QStringLiteral("Name"))));
        return {};
    } catch (const LecternError &error) {
        // Cleared before returning, because the exporter on this stack is about to be destroyed.
        currentExport = nullptr;
        return error.message();
    } catch (const std::bad_alloc &) {
        // The process lives on to report the input and convert the others.
        currentExport = nullptr;
        return QStringLiteral("Cannot convert %1: it is too large to convert (out of memory)").arg(input);
    }
}

void ExportCommand::runChildren()
{
    // Standard input is read in full before any child starts, to be written to the one child whose
    // input is "-".
    if (m_parser.positionalArguments().contains(StandardInput)) {
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            m_standardInput = input.readAll();
    }
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    const int parallel = m_parser.value(QStringLiteral("j")).toInt();
    // Starts at most -j children at once; childFinished() starts each later one.
    for (int i = 0; i < parallel && m_next < m_jobs.size(); ++i)
        startNext();
    // Blocks waiting for child process events until every job is counted done.
    while (m_done < m_jobs.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ExportCommand::startNext()
{
    // Lambdas below keep a reference to this element of m_jobs, which resolveOutputs() no longer
    // changes.
    Job &job = m_jobs[m_next++];
    job.process = new QProcess(this);
    // Channels are kept separate: standard output carries percentages and standard error carries
    // the worker's error message.
    job.process->setProcessChannelMode(QProcess::SeparateChannels);
    // Each line is one percentage, and the last complete line read wins.
    connect(job.process, &QProcess::readyReadStandardOutput, this, [this, &job] {
        while (job.process->canReadLine())
            job.percent = job.process->readLine().trimmed().toInt();
        showProgress();
    });
    connect(job.process, &QProcess::finished, this, [this, &job](int exitCode, QProcess::ExitStatus status) {
        childFinished(job, exitCode, status == QProcess::CrashExit);
    });
    // QProcess emits no finished() for a process that failed to start, so the job is ended here
    // with -1.
    connect(job.process, &QProcess::errorOccurred, this, [this, &job](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            childFinished(job, -1, false);
    });
    ++m_running;
    job.process->start(QCoreApplication::applicationFilePath(), childArguments(job));
    // QProcess holds the written bytes until the child runs. Closing the write channel gives the
    // child end of input after the text.
    if (job.input == StandardInput) {
        job.process->write(m_standardInput);
        job.process->closeWriteChannel();
    }
}

void ExportCommand::childFinished(Job &job, int exitCode, bool crashed)
{
    // A worker prints "lectern-export: INPUT: message", and the part after the second ": " is
    // kept. "lectern-export: a.txt: Cannot read" becomes "Cannot read". A line with fewer
    // separators, such as an argument error, is kept whole.
    const QString complaint = QString::fromLocal8Bit(job.process->readAllStandardError()).trimmed();
    if (crashed)
        job.error = QStringLiteral("the conversion crashed");
    else if (exitCode == -1)
        job.error = QStringLiteral("cannot start %1: %2").arg(QCoreApplication::applicationFilePath(), job.process->errorString());
    else if (exitCode != 0)
        job.error = complaint.section(QStringLiteral(": "), 2).isEmpty() ? complaint : complaint.section(QStringLiteral(": "), 2);
    // A finished job counts as 100 in the average whether or not it failed.
    job.percent = 100;
    // The process is deleted later because this runs inside one of its own signals.
    job.process->deleteLater();
    job.process = nullptr;
    --m_running;
    ++m_done;
    showProgress();
    // Keeps the number of running children at -j until the jobs run out.
    if (m_next < m_jobs.size())
        startNext();
}

void ExportCommand::showProgress() const
{
    if (!m_terminal)
        return;
    // The overall percentage is the integer average of the jobs' percentages. Jobs at 100, 50 and
    // 0 give 50%, drawn as 25 '#'.
    int total = 0;
    for (const Job &job : m_jobs)
        total += job.percent;
    const int percent = int(total / m_jobs.size());
    std::fprintf(stderr, "\r[%-50s] %3d%%  %d of %d files", QByteArray(percent / 2, '#').constData(), percent, m_done,
                 int(m_jobs.size()));
}

QStringList ExportCommand::childArguments(const Job &job) const
{
    // The child gets the checked options in their resolved form, its own output as -o, and no -j,
    // so it converts its one job in its own process.
    QStringList arguments{QStringLiteral("--worker"), QStringLiteral("--format"), m_options.format.name(),
                          QStringLiteral("--rate"), m_parser.value(QStringLiteral("rate")),
                          QStringLiteral("--volume"), m_parser.value(QStringLiteral("volume")),
                          QStringLiteral("--quality"), exportQualityName(m_options.quality),
                          QStringLiteral("-o"), job.output};
    // --bitrate is passed on only when it was given, since bitrate() accepts nothing below 8.
    if (m_options.bitrate > 0)
        arguments << QStringLiteral("--bitrate") << QString::number(m_options.bitrate);
    // The voice is passed on as given, "auto" included, so the child chooses per language itself.
    arguments << QStringLiteral("--voice") << m_parser.value(QStringLiteral("voice"));
    if (m_parser.isSet(QStringLiteral("language")))
        arguments << QStringLiteral("--language") << m_parser.value(QStringLiteral("language"));
    if (m_options.subtitles != SubtitleFormat::None)
        arguments << QStringLiteral("--subtitles") << subtitleExtension(m_options.subtitles);
    if (m_options.splitChapters)
        arguments << QStringLiteral("--split") << QStringLiteral("chapters");
    arguments << QStringLiteral("--footnotes") << m_parser.value(QStringLiteral("footnotes"));
    // Lexicon paths are made absolute before being handed to the child.
    for (const QString &lexicon : m_parser.values(QStringLiteral("lexicon")))
        arguments << QStringLiteral("--lexicon") << QFileInfo(lexicon).absoluteFilePath();
    // "--" keeps an input named like an option an input.
    arguments << QStringLiteral("--") << job.input;
    return arguments;
}
