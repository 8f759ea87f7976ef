#pragma once

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;
class QTimer;
class QWidget;
class TRichTextControl;

// The editor window's controls, made once with the window, which owns them.
struct FormControls {
    // The designed layout lies on this client area, which the window scrolls when it is smaller
    // than the layout's smallest size.
    QScrollArea* ClientScroller = nullptr;
    QWidget* ClientArea = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Label14 = nullptr;

    QComboBox* CmbBackColor = nullptr;
    QComboBox* CmbFontColor = nullptr;
    QComboBox* CmbFontSize = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* ChkCenter = nullptr;

    QComboBox* CmbSpeed = nullptr;
    QCheckBox* ChkHorizontal = nullptr;
    QCheckBox* ChkVertical = nullptr;
    QSpinBox* EdtL = nullptr;
    QSpinBox* EdtR = nullptr;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnSaveAs = nullptr;
    QComboBox* CmbTextColor = nullptr;
    QPushButton* BtnBold = nullptr;
    QPushButton* BtnItalic = nullptr;
    QTextEdit* MmoText = nullptr;
    TRichTextControl* RichText = nullptr;
    QLabel* Label4 = nullptr;

    QPushButton* BtnStart = nullptr;

    QTimer* TmrEnable = nullptr;
    QTimer* TmrAnimate = nullptr;
};
