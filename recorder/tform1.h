#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>

class QFileDialog;
class QProgressBar;
class QPushButton;

// The MP3 recorder's window: encodes temp.wav, left by the reader where UserFiles
// says, into an MP3 file the user names.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Shows the save dialog and returns the chosen name, or an empty text when
    // the user cancels.
    using FileNameQuery = std::function<QString(QFileDialog &dialog)>;

    explicit TForm1(QWidget *parent = nullptr);

    // The directory, ending with a separator, where temp.wav is looked for: the one UserFiles
    // names by default.
    void setInputDirectory(const QString &directory);
    // Puts another way of asking for the file name in place of showing SaveDialog1.
    void setFileNameQuery(FileNameQuery query);

    QProgressBar *Gauge1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;
    QFileDialog *SaveDialog1;

    QString FInputFile;
    QString FOutputFile;

public slots:
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void placeOnScreen();
    QString proposedOutputFile() const;
    bool convert();
    bool showProgress(qint64 done, qint64 total);

    QString m_inputDirectory;
    FileNameQuery m_fileNameQuery;
    QElapsedTimer m_sinceEvents;
    bool m_converting = false;
    bool m_closeRequested = false;
};
