#pragma once

#include "colorswatch.h"

#include <QDialog>

class QCheckBox;
class QColorDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class TfrmBrowser;

// "Customize Options": the text area's colour, the avatar switch, the toolbar page
// editor, and the product's title with a link to the maker's web site.
class TfrmOptions : public QDialog
{
    Q_OBJECT

public:
    TfrmOptions(TfrmBrowser *frmBrowser, const QString &exeDir);

    QTabWidget *PageControl1 = nullptr;
    QLabel *lblProduct = nullptr;
    QLabel *lblHelp = nullptr;
    QCheckBox *chkShowAvatar = nullptr;
    QPushButton *cmdMainScreenColor = nullptr;
    ColorSwatch *shpMainScreenColor = nullptr;
    QPushButton *cmdEditToolbar = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QColorDialog *dlgColorPicker = nullptr;

public slots:
    void cmdSaveClick();
    void cmdCancelClick();
    void chkShowAvatarClick();
    void cmdMainScreenColorClick();
    void cmdEditToolbarClick();
    void lblHelpClick();

private:
    QWidget *createHelpPage();
    QWidget *createOptionsPage();

    TfrmBrowser *m_frmBrowser;
    QString m_exeDir;
};
