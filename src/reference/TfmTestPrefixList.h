#pragma once

#include "reference/PrefixListTester.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Test Prefix List": the operator edits the alternatives of a prefix list and
// sees which of them match a test call. OK hands the edited list back.
class TfmTestPrefixList : public QDialog {
    Q_OBJECT
public:
    // Asks for one alternative; nullopt when the user cancels.
    using InputBox = std::function<std::optional<QString>(QWidget* parent, const QString& initial)>;

    TfmTestPrefixList(const QStringList& masks, const QString& callsign, PrefixListTester tester,
                      QWidget* parent = nullptr);

    // The alternatives as now listed (sorted).
    QStringList Masks() const;
    // Replaces the input box (tests answer without a modal dialog).
    void SetInputBox(InputBox inputBox) { inputBox_ = std::move(inputBox); }

    QLineEdit* eTest = nullptr;
    QListWidget* Mask = nullptr;
    QPushButton* btTest = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QAction* actEdit = nullptr;
    QAction* actInsert = nullptr;
    QAction* actDelete = nullptr;

public slots:
    void Test();
    void EditMask();
    void InsertMask();
    void DeleteMasks();

private:
    PrefixListTester tester_;
    InputBox inputBox_;
};
