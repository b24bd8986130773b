#pragma once

#include "data/log/LogFilterCriteria.h"
#include "logbook/grid/LogGridFilter.h"
#include "widgets/FormStorage.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class LogGridView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "Filter Form": the operator's criteria for narrowing the log grid. Not
// modal; it stays beside the main window, and the filter it applied lasts
// for the grid's column sorts until "Filter OFF" or the window's closing.
class TfmFilterForm : public QWidget {
    Q_OBJECT
public:
    // Offers a value for a field (country or province prefix) starting from
    // the field's text; nothing when the operator cancelled.
    using Picker = std::function<std::optional<QString>(const QString& preset)>;

    TfmFilterForm(LogGridView& grid, QWidget* mainWindow = nullptr);
    ~TfmFilterForm() override;

    // "Filter setup": only with a log open in the grid. Creates the window on
    // first use, preset with the base call of the entered call and the
    // territory of the info panel, and shows it. The window deletes itself on close.
    static TfmFilterForm* FilterSetup(LogGridView& grid, const QString& calling, const QString& dxPrefix,
                                      const QString& mainPrefix, const QStringList& bands,
                                      QWidget* mainWindow);

    void SetModeItems(const QStringList& modes);
    void SetBandItems(const QStringList& bands);
    void SetCountryPicker(Picker picker) { countryPicker_ = std::move(picker); }
    void SetProvincePicker(Picker picker) { provincePicker_ = std::move(picker); }

    LogFilterCriteria Criteria() const;
    const LogCondition& FilterWhere() const { return filter_.FilterWhere(); }

    // "Filter ON": runs job 13 in the progress window (directly without one).
    void BitBtn1Click();
    // "Filter OFF".
    void BitBtn2Click();
    // Job 13.
    void ApplyFilter();
    void SpeedButton5Click();
    void BitBtn4Click();

    // Letters typed in the Russian layout become the Latin keys under them, upper case.
    static void FixCyrillicLayout(QLineEdit& edit);

signals:
    // The grid's page of the main window should be shown.
    void LogPageRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ShowError(const QString& message);

    LogGridView& grid_;
    LogGridFilter filter_;
    FormStorage storage_;
    Picker countryPicker_;
    Picker provincePicker_;

    QCheckBox* cbCall_;
    QLineEdit* eCall_;
    QCheckBox* cbCountry_;
    QLineEdit* eCountry_;
    QCheckBox* cbPrefix_;
    QLineEdit* ePrefix_;
    QCheckBox* cbName_;
    QLineEdit* eName_;
    QCheckBox* cbQTH_;
    QLineEdit* eQTH_;
    std::array<QCheckBox*, 5> cbStates_;
    std::array<QLineEdit*, 5> eStates_;
    QCheckBox* cbUsers_;
    QLineEdit* eUsers_;
    QCheckBox* cbGrid_;
    QLineEdit* eGrid_;
    QCheckBox* cbIOTA_;
    QLineEdit* eIOTA_;
    QCheckBox* cbNote_;
    QLineEdit* eNote_;
    QCheckBox* cbMarked_;
    QComboBox* Marked_;
    QCheckBox* cbQSLVia_;
    QLineEdit* eQSLVia_;
    QCheckBox* cbQSLInfo_;
    QLineEdit* eQSLInfo_;
    QCheckBox* cbQSLSent_;
    QComboBox* QSLsent_;
    QCheckBox* cbQSL_SENT_VIA_;
    QComboBox* QSL_SENT_VIA_;
    QCheckBox* cbNoCalcDXCC_;
    QComboBox* NoCalcDXCC_;
    QCheckBox* cbQSLsenttoLotW_;
    QComboBox* QSLsenttoLotW_;
    QCheckBox* cbQSLRcvd_;
    QComboBox* QSLrec_;
    QCheckBox* cbQSLRecEqsl_;
    QComboBox* QSLRecEqsl_;
    QCheckBox* cbQSLRecLotW_;
    QComboBox* QSLRecLotW_;
    QCheckBox* cbFromDate_;
    QDateEdit* deFrom_;
    QCheckBox* cbToDate_;
    QDateEdit* deTo_;
    QCheckBox* cbModes_;
    QListWidget* clbModes_;
    QCheckBox* cbBands_;
    QListWidget* clbBands_;
    QCheckBox* cbContinents_;
    std::array<QCheckBox*, 7> Cont_;
    QCheckBox* cbItuzones_;
    QListWidget* clbITU_;
    QCheckBox* cbCQzones_;
    QListWidget* clbCQ_;
    QCheckBox* cbUnknownterritories_;
    QCheckBox* cbUniquerecords_;
    QCheckBox* Operation_;
    QSpinBox* RxSpinEdit1_;
    QCheckBox* CheckBox1_;
    QLineEdit* edUnic_;
    QPushButton* BitBtn1_;
    QPushButton* BitBtn2_;
};

// The one filter window of the run; null while none is open.
TfmFilterForm* fmFilterForm();
