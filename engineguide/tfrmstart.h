#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class GuideBrowser;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;

// The installation guide's window: the instructions page, a button that prints it and
// the maker's web site.
class TfrmStart : public QWidget
{
    Q_OBJECT

public:
    // `exeDir` is where the guide's files are (ExeDir() for the program).
    explicit TfrmStart(const QString &exeDir, QWidget *parent = nullptr);
    ~TfrmStart() override;

    QGroupBox *grpTop;
    QLabel *Image2;
    QLabel *Label1;
    QLabel *lblWebsite;
    QPushButton *cmdPrint;
    QGroupBox *grpBottom;
    GuideBrowser *brwWebBrowser;

    void FormActivate();
    void cmdPrintClick();
    void lblWebsiteClick();

protected:
    // Shows the print dialog; the printer the user set up, or nullptr when cancelled.
    virtual QPrinter *printerFromDialog();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void fitOuterSize();

    QString m_exeDir;
    std::unique_ptr<QPrinter> m_printer;
    bool m_fittedToFrame = false;
};
