#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class QAbstractItemModel;
class QAction;
class QWidget;

// Translates a window's texts from a language file: one "English=translation"
// line per text, the English text as it stands in the window (access-key
// ampersands included), the translation everything after the first "=".
// Captions (window titles, label, button, action, group and tab texts), hints
// (tool tips) and grid column titles are translated; list items and edit texts
// are not. A text is looked up trimmed and ignoring case; a text without an
// entry keeps its trimmed form and is added to the in-memory list.
class FormTranslator {
public:
    explicit FormTranslator(QStringList lines);

    // The file read as UTF-8 when valid, else in the Windows code page;
    // nullopt when it is missing or cannot be read.
    static std::optional<FormTranslator> FromFile(const QString& path);

    // "LanguageFile", "LanguageFile_spanish", ... for languages 1 to 9, else empty.
    static QString LanguageFileName(int language);
    // The file to translate from: for languages 1 to 9 the table's file in the
    // program folder, else the one the program ships; for any other language
    // the caller's file.
    static QString LanguageFilePath(int language, const QString& programDir, const QString& callerFile);

    // True for English (0), which needs no file, and for a language of the
    // table (1..9) whose file is in the program folder or shipped.
    static bool LanguageFileExists(int language, const QString& programDir);

    QString TranslateText(const QString& text);
    // Translates the window and every widget and action it holds.
    void TranslateForm(QWidget* form);

    // The sorted file lines, with an entry added for every unknown text met.
    const QStringList& Lines() const { return lines_; }

    // Translates a window's texts from the language file of the program's
    // language (none for 0); a language outside 1..9 takes the caller's file.
    // Every window calls it when it is created. True when the language is one
    // of the table's (1..9), whether or not its file exists.
    static bool TranslateWindow(int language, const QString& programDir, QWidget* form,
                                const QString& callerFile = QString());

    // From now on every window of the program translates itself from the
    // program's language when it is first shown, unless it was translated
    // already; Qt's own dialogs, menus and tool tips are left to Qt.
    static void TranslateEveryWindow();
    // True when the window has been translated (by TranslateWindow, as part of
    // a translated window, or on its first showing).
    static bool IsTranslated(const QWidget& window);

    // Qt's own texts (standard buttons, file and colour dialogs) in the
    // language of the table (1..9), from the system's Qt translations when
    // it has them; any other language leaves them in English.
    static void UseQtTranslations(int language);

    // The translator of the program's language; nothing for English or
    // when its file cannot be read.
    static std::optional<FormTranslator> ProgramLanguage();
    // A text the program shows outside a window's controls (a question, a
    // file filter, a default file name), in the program's language: its
    // translation from the language file, else the English text itself.
    static QString ProgramText(const QString& english);
    // The translation of the trimmed text, with the text's own leading and
    // trailing blanks and line ends kept.
    QString TranslateKeepingBlanks(const QString& text);

private:
    void TranslateWidget(QWidget& widget);
    void TranslateAction(QAction& action);
    void TranslateHeaders(QAbstractItemModel& model);

    QStringList lines_;
    QHash<QString, QString> index_; // case-folded English text -> translation
};
