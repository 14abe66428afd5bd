#pragma once

#include "spobjecttoken.h"

#include <QObject>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QWidget;
class ReadingSession;

// The reader's hidden engine panel, kept for the engine's diagnostics: the VU meter with
// the voice's audio level, the phonemes heard (a line a sentence) and the voice's
// attributes. Its controls keep the names the reader's documentation gives them.
class EnginePanel : public QObject
{
    Q_OBJECT

public:
    // The controls go on `parent`, hidden; they follow what `session` reads.
    EnginePanel(QWidget *parent, ReadingSession *session);

    // Lists the attributes of the voice `token` names.
    void describeVoice(const SpObjectTokenPtr &token);

    QListWidget *lstEngineInfo;
    QGroupBox *GroupBox1;
    QProgressBar *ProgressBar;
    QLabel *lblMinVU;
    QLabel *lblMaxVU;
    QLabel *lblVU;
    QPlainTextEdit *memEnginePhonemes;
    bool FFirstSentence = false;

private:
    void appendToPhonemeLog(const QString &text);
};
