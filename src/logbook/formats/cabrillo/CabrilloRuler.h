#pragma once

#include "logbook/formats/cabrillo/CabrilloTemplate.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

// The ruler of the Cabrillo designer ("LabelPanel"): eleven numbered handles
// the operator drags along it, each at the left edge where its field starts.
// A handle's left edge always sits on a multiple of 8 pixels, one column.
class CabrilloRuler : public QWidget {
    Q_OBJECT
public:
    explicit CabrilloRuler(QWidget* parent = nullptr);
    ~CabrilloRuler() override;

    QLabel& Handle(int field) { return *handles_[field]; }
    // Positions and visibility of the handles.
    std::array<CabrilloColumn, CabrilloTemplate::kFields> Columns() const;
    void SetColumns(const std::array<CabrilloColumn, CabrilloTemplate::kFields>& columns);
    void SetHandleVisible(int field, bool visible);

    // "(3),    pos:15,  QSO_DATE": what the hover line says of a handle.
    static QString HoverText(int field, int pos);

signals:
    // A drag has ended; the layout differs from the saved one.
    void Moved();
    void Hovered(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int FieldOf(QObject* handle) const;

    std::array<std::unique_ptr<QLabel>, CabrilloTemplate::kFields> handles_;
    int dragged_ = -1;
    int grabX_ = 0; // where in the handle the mouse took it
};
