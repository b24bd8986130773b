#include "contest/BandModeLock.h"

#include <QTime>

#include <algorithm>

bool BandModeLock::Watch(const QString& band, const QString& mode) {
    if (band == lastBand_ && mode == lastMode_)
        return false;
    changed_ = true;
    lastBand_ = band;
    lastMode_ = mode;
    return true;
}

void BandModeLock::BeforeSave(const BandModeLockRules& rules, const QString& band, const QString& mode) {
    if ((rules.LockBand && band != lastBand_) || (rules.LockMode && mode != lastMode_))
        changed_ = true;
    lastBand_ = band;
    lastMode_ = mode;
}

bool BandModeLock::AfterSave(const BandModeLockRules& rules) {
    if (!(rules.LockBand || rules.LockMode) || !changed_ || rules.Minutes <= 0)
        return false;
    locked_ = true;
    band_ = rules.LockBand;
    mode_ = rules.LockMode;
    remaining_ = rules.Minutes * 60000;
    changed_ = false;
    return true;
}

void BandModeLock::CountDown(int ms) {
    if (locked_)
        remaining_ = std::max(0, remaining_ - ms);
}

void BandModeLock::End() {
    locked_ = false;
    band_ = mode_ = false;
    remaining_ = 0;
}

QString BandModeLock::RemainingText() const {
    return QTime(0, 0).addMSecs(remaining_).toString(QStringLiteral("hh:mm:ss"));
}
