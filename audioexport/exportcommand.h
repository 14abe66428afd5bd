#pragma once

#include "exportoptions.h"
#include "spobjecttoken.h"

#include <QObject>
#include <QStringList>

class QCommandLineParser;
class QProcess;

// lectern-export: converts files (or standard input) into audio files. One input is
// converted in this process; several run in child processes of this program, `-j` at a
// time, so that the engines (one synthesis at a time per process) run side by side and
// an input that fails or crashes stops no other.
class ExportCommand : public QObject
{
    Q_OBJECT

public:
    // Returns the exit status: 0 when every input converted.
    static int run(const QStringList &arguments);

private:
    struct Job
    {
        QString input;
        QString output;
        QString error;
        int percent = 0;
        QProcess *process = nullptr;
    };

    explicit ExportCommand(QCommandLineParser &parser);
    int execute();
    void resolveOutputs();
    // --bitrate's kb/s; throws LecternError when out of range or for a format without one.
    int bitrate() const;
    // The entries of the --lexicon files; throws LecternError when one cannot be read.
    QList<PronunciationEntry> lexicons() const;
    // --footnotes' reading; throws LecternError for another value.
    FootnoteReading footnoteReading() const;
    SpObjectTokenPtr voice() const;
    // Whether each language is read by its own voice: --voice auto, as by default.
    bool voicePerLanguage() const;
    int listVoices() const;
    // Converts one input here; returns its error, empty on success.
    QString convert(const QString &input, const QString &output, bool reportToParent) const;
    void runChildren();
    void startNext();
    void childFinished(Job &job, int exitCode, bool crashed);
    void showProgress() const;
    QStringList childArguments(const Job &job) const;

    QCommandLineParser &m_parser;
    ExportOptions m_options;
    QList<Job> m_jobs;
    qsizetype m_next = 0;
    int m_running = 0;
    int m_done = 0;
    QByteArray m_standardInput;
    bool m_terminal = false;
};
