// The page "タイマー": the countdown's length, its end sound, and Start and Stop. The
// length is edited as text and checked when the user leaves a box; Start makes it live
// and starts the clock's one countdown, which the menu item follows as this page does, so
// that the two always agree; a start or stop made from the menu shows here at once.
#pragma once

#include "settingspage.h"
#include "timeedits.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravix {

class SoundChoice;

class CountdownPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit CountdownPage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;
    std::optional<int> refreshStatus(const QDateTime &now, qint64 uptimeMs) override;
    QWidget *editFor(const QString &field) const override;

private:
    CountdownTexts boxTexts() const;
    void showTexts(const CountdownTexts &texts);
    void fieldCheck(CountdownBox box);           // leaving Thr, Tmin or Tsec
    void arrowClick(CountdownBox box, int step); // Button10 .. Button15
    void resetClicked();                         // リセット
    void startClicked();                         // スタート
    void stopClicked();                          // ストップ
    void showRunning(bool running);
    void tellNotNumber();

    QList<QLineEdit *> m_boxes; // Thr, Tmin, Tsec
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_timeLeft = nullptr;
    SoundChoice *m_endSound = nullptr;
};

} // namespace ravix
