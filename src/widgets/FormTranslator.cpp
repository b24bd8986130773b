/*
 * Replaces the English texts of windows with those of a language file. TranslateWindow loads the
 * file into a fresh translator, which walks the window's widgets, then its actions and grid
 * titles, and marks the window as translated. An application-wide event filter does the same for
 * windows at their first showing, and the mark keeps it from translating a text that is already
 * translated. Texts outside a window go through ProgramText, which loads the file for each call.
 */
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "platform/TextCodec.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>

namespace {

// Language n stands at index n - 1, so 1 is "LanguageFile" and 9 is "LanguageFile_china". The
// order must match kQtLanguages, and TranslateWindow and ProgramLanguage test the range with a
// written 9, so a new entry touches all of them.
const char* const kLanguageFiles[] = {
    "LanguageFile",         "LanguageFile_spanish",   "LanguageFile_czech",      "LanguageFile_polski",
    "LanguageFile_ukraine", "LanguageFile_hungarian", "LanguageFile_portuguese", "LanguageFile_italian",
    "LanguageFile_china",
};

// Qt's locale names of the table's languages, in its order.
const char* const kQtLanguages[] = {"ru", "es", "cs", "pl", "uk", "hu", "pt", "it", "zh_CN"};

// The tool tip an action shows when none was set: its text without access keys
// and a trailing ellipsis.
QString ImplicitToolTip(QString text) {
    // "&Open..." first loses its dots and then the ampersand, giving "Open"; in "Save && exit" the
    // doubled ampersand stands for a real one, giving "Save & exit".
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out.trimmed();
}

const char* const kTranslatedProperty = "vornikTranslated";

// Marks the window, and every window and dock panel it holds, as translated,
// so a later first showing does not look their texts up again.
void MarkTranslated(QWidget& form) {
    // Only windows and dock panels need the mark, because the show filter looks at nothing but
    // windows; a dock panel becomes one when it is floated.
    form.setProperty(kTranslatedProperty, true);
    for (QWidget* child : form.findChildren<QWidget*>())
        if (child->isWindow() || qobject_cast<QDockWidget*>(child))
            child->setProperty(kTranslatedProperty, true);
}

// Translates each window of the program when it is first shown, after its
// creation has set its texts.
class ShowTranslator final : public QObject {
public:
    using QObject::QObject;

    // Sees the events of every object in the program, so the cheap type test comes first, and it
    // also makes the cast to QWidget valid. It returns false on every path so that the window
    // still gets its own event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || FormTranslator::IsTranslated(*window) || IsQtsOwn(*window))
            return false;
        // Without program settings or with English (0) the window stays unmarked, so it can still
        // be translated at a later showing.
        const TAdm* adm = Adm();
        if (!adm || adm->Language == 0)
            return false;
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, window);
        // A translation is often longer: the window takes the room its texts need
        // now, before its own show handler places it by its size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* layout = window->layout())
            layout->activate();
        return false;
    }

private:
    // Popups cover menus and the lists of combo boxes. The casts also match classes derived from
    // these dialogs, so such a window is translated only by a direct call of TranslateWindow.
    static bool IsQtsOwn(const QWidget& window) {
        const Qt::WindowType type = window.windowType();
        return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
               qobject_cast<const QMessageBox*>(&window) || qobject_cast<const QFileDialog*>(&window) ||
               qobject_cast<const QColorDialog*>(&window) || qobject_cast<const QFontDialog*>(&window);
    }
};

} // namespace

// Whole lines are sorted ignoring case, and the first line of a key wins below. For "Open=Zeta"
// followed by "open=Alfa" the index therefore holds "Alfa", whatever their order in the file.
FormTranslator::FormTranslator(QStringList lines) : lines_(std::move(lines)) {
    std::stable_sort(lines_.begin(), lines_.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& line : std::as_const(lines_)) {
        const qsizetype eq = line.indexOf('=');
        // A line without "=" stays in lines_ but can't be looked up.
        if (eq < 0)
            continue;
        const QString key = line.left(eq).toCaseFolded();
        if (!index_.contains(key))
            index_.insert(key, line.mid(eq + 1));
    }
}

std::optional<FormTranslator> FormTranslator::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = TextCodec::Decode(file.readAll()).text;
    // The pair "\r\n" has to be tried before the single characters, or each Windows line end would
    // yield an extra empty line. The text after the last line end is an empty line too and is
    // dropped below.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return FormTranslator(std::move(lines));
}

QString FormTranslator::LanguageFileName(int language) {
    if (language < 1 || language > int(std::size(kLanguageFiles)))
        return {};
    return QString::fromLatin1(kLanguageFiles[language - 1]);
}

// A file in the program folder wins over the shipped one. When neither exists the program folder's
// path is returned, and FromFile then fails on it. The folder and the name are joined as they
// stand, with no separator added.
QString FormTranslator::LanguageFilePath(int language, const QString& programDir, const QString& callerFile) {
    const QString name = LanguageFileName(language);
    if (name.isEmpty())
        return callerFile;
    const QString own = DataFolder::Resolve(programDir + name);
    const QString shipped = DataFolder::SharePath() + name;
    return !QFile::exists(own) && QFile::exists(shipped) ? shipped : own;
}

bool FormTranslator::LanguageFileExists(int language, const QString& programDir) {
    if (language == 0)
        return true;
    return !LanguageFileName(language).isEmpty() && QFile::exists(LanguageFilePath(language, programDir, QString()));
}

// An unknown text becomes its own translation: "  Close " adds the line "Close=Close" under the
// key "close", and a later "CLOSE" then also gives "Close". The new line goes to the end of lines_
// and is not sorted in.
QString FormTranslator::TranslateText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString key = trimmed.toCaseFolded();
    const auto found = index_.constFind(key);
    if (found != index_.constEnd())
        return found.value();
    lines_ << trimmed + '=' + trimmed;
    index_.insert(key, trimmed);
    return trimmed;
}

void FormTranslator::TranslateForm(QWidget* form) {
    if (!form)
        return;
    // findChildren returns only descendants, so the form itself is put in first.
    QList<QWidget*> widgets{form};
    widgets += form->findChildren<QWidget*>();

    QSet<QAction*> actions;
    for (QAction* action : form->findChildren<QAction*>())
        actions.insert(action);
    QSet<QAbstractItemModel*> models;
    for (QWidget* widget : std::as_const(widgets)) {
        TranslateWidget(*widget);
        // Picks up actions shown by a widget but owned by an object outside the form, which the
        // search above does not find.
        for (QAction* action : widget->actions())
            actions.insert(action);
        // A grid's header is an item view as well and shares the grid's model; the set keeps that
        // model from being translated twice.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
            models.insert(view->model());
    }
    // Each action and model once, however many widgets show it: a translated
    // text looked up again would be taken for a new unknown text.
    for (QAction* action : std::as_const(actions))
        TranslateAction(*action);
    for (QAbstractItemModel* model : std::as_const(models))
        TranslateHeaders(*model);
}

void FormTranslator::TranslateWidget(QWidget& widget) {
    if (!widget.windowTitle().isEmpty())
        widget.setWindowTitle(TranslateText(widget.windowTitle()));
    if (!widget.toolTip().isEmpty())
        widget.setToolTip(TranslateText(widget.toolTip()));

    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        if (!label->text().isEmpty())
            label->setText(TranslateText(label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        // A tool button showing an action takes its text from the action.
        auto* tool = qobject_cast<QToolButton*>(button);
        // Setting the text here would be a second lookup, as the action itself is translated in
        // TranslateAction.
        if (!(tool && tool->defaultAction()) && !button->text().isEmpty())
            button->setText(TranslateText(button->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        if (!group->title().isEmpty())
            group->setTitle(TranslateText(group->title()));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->tabText(i).isEmpty())
                tabs->setTabText(i, TranslateText(tabs->tabText(i)));
            if (!tabs->tabToolTip(i).isEmpty())
                tabs->setTabToolTip(i, TranslateText(tabs->tabToolTip(i)));
        }
    }
}

// The tip and the icon text are read before the text changes, because Qt derives both from the
// text when they were not set. With the text "&Open..." a tip of "Open" is derived and will follow
// the new text by itself, while "Open a log" is the action's own and needs a lookup.
void FormTranslator::TranslateAction(QAction& action) {
    const QString text = action.text();
    const QString tip = action.toolTip();
    const bool ownTip = !tip.isEmpty() && tip != ImplicitToolTip(text);
    const QString icon = action.iconText();
    if (!text.isEmpty())
        action.setText(TranslateText(text));
    if (ownTip)
        action.setToolTip(TranslateText(tip));
    // A tool button shows the icon text, which some actions set apart (dots
    // kept): one that did not follow the new text was set apart.
    if (!icon.isEmpty() && action.iconText() == icon && icon != ImplicitToolTip(action.text()))
        action.setIconText(TranslateText(icon));
}

void FormTranslator::TranslateHeaders(QAbstractItemModel& model) {
    for (int column = 0; column < model.columnCount(); ++column) {
        const QVariant title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole);
        // Models without titles answer with the column number: nothing to translate.
        if (title.typeId() != QMetaType::QString || title.toString().isEmpty())
            continue;
        model.setHeaderData(column, Qt::Horizontal, TranslateText(title.toString()), Qt::DisplayRole);
    }
}

// The result speaks of the language number, not of success: language 12 with a caller's file
// translates the window and still gives false. A null form is accepted and nothing is marked.
bool FormTranslator::TranslateWindow(int language, const QString& programDir, QWidget* form,
                                     const QString& callerFile) {
    if (language == 0)
        return false;
    const QString path = LanguageFilePath(language, programDir, callerFile);
    // When the file can't be read the window is not marked, so the next showing tries again.
    if (std::optional<FormTranslator> translator = FromFile(path)) {
        translator->TranslateForm(form);
        if (form)
            MarkTranslated(*form);
    }
    return language >= 1 && language <= 9;
}

void FormTranslator::TranslateEveryWindow() {
    // The filter belongs to the application object, and the QPointer turns null when that is
    // destroyed. A repeated call installs no second filter, and a call before the application
    // exists does nothing.
    static QPointer<ShowTranslator> translator;
    if (translator || !qApp)
        return;
    translator = new ShowTranslator(qApp);
    qApp->installEventFilter(translator);
}

bool FormTranslator::IsTranslated(const QWidget& window) {
    return window.property(kTranslatedProperty).toBool();
}

void FormTranslator::UseQtTranslations(int language) {
    // Static because an installed translator must outlive the call. It is taken out before
    // anything else, so going back to English (0) needs no further step; language 3 loads "qt_cs".
    static QTranslator qt;
    QCoreApplication::removeTranslator(&qt);
    if (language < 1 || language > int(std::size(kQtLanguages)))
        return;
    if (qt.load(QStringLiteral("qt_") + QLatin1String(kQtLanguages[language - 1]),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
}

std::optional<FormTranslator> FormTranslator::ProgramLanguage() {
    const TAdm* adm = Adm();
    if (!adm || adm->Language < 1 || adm->Language > 9)
        return std::nullopt;
    return FromFile(LanguageFilePath(adm->Language, adm->ProgramDir, QString()));
}

// The file is read again on each call; code with many texts to translate can hold one translator
// from ProgramLanguage instead.
QString FormTranslator::ProgramText(const QString& english) {
    std::optional<FormTranslator> language = ProgramLanguage();
    return language ? language->TranslateKeepingBlanks(english) : english;
}

QString FormTranslator::TranslateKeepingBlanks(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    // The trimmed text starts with a non-blank, so its first match lies right after the leading
    // blanks. For "\n Save? " start is 2, and the tail from 2 + 5 = 7 is the last blank.
    const qsizetype start = text.indexOf(trimmed);
    return text.left(start) + TranslateText(trimmed) + text.mid(start + trimmed.size());
}
