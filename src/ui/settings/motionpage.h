// The page "動き": how the clock drifts across the screen (the horizontal and vertical
// modes, the speed and the two step widths), with a preview in which a small label drifts
// inside a panel by the working settings, with the clock's own steps.
#pragma once

#include "driftschedule.h"
#include "motion.h"
#include "settingspage.h"

#include <array>

class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QTimer;

namespace ravix {

class MotionPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit MotionPage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;

    // The dialog closes: the preview stops.
    void stop() override;
    // One tick of MoveTimer: the preview's steps that are due.
    void previewStep();

private:
    void speedChanged(int position);
    // Starts the preview's steps anew at the working motion period.
    void restartPreview();
    DriftArea previewBounds() const;

    std::array<QRadioButton *, 8> m_modeButtons{}; // RL4, RL1, RL2, RL3, UD4, UD1, UD2, UD3
    QSlider *m_speedBar = nullptr;
    QSlider *m_horizontalStepBar = nullptr;
    QSlider *m_verticalStepBar = nullptr;
    QFrame *m_movePanel = nullptr;
    QLabel *m_moveLabel = nullptr;
    QTimer *m_moveTimer = nullptr;
    int m_previewDirX = 0;        // PreviewDirX: 0 leftward, 1 rightward
    int m_previewDirY = 0;        // PreviewDirY: 0 downward, 1 upward
    DriftSchedule m_previewDrift; // the preview keeps the clock's time
};

} // namespace ravix
