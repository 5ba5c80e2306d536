// Draws the time line window's grid into its off-screen image: headers, grid lines, the instance
// bars with their key frames, the selection and the player's frame.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>

#include <vector>

#include "KeyFrame.h"
#include "TimeLine.h"
#include "TimeLineScale.h"

struct TimeLinePicture {
    int firstRow = 1;
    int firstFrame = 1;
    // From-frame, from-row, to-frame, to-row; empty when from > to.
    int selection[4] = {0, 0, -1, -1};
    KeyFrame* selectedKeyFrame = nullptr;
    // The other selected key frames, drawn as the selected one.
    std::vector<const KeyFrame*> selectedKeyFrames;
    int currentFrame = 1;
    TimeLineScale scale;
};

// The font of the headers' numbers.
TARN_EXPORT QFont TimeLineFont();
// Draws everything of `picture` over the whole of `image`; `timeLine` may be null (no instances).
void DrawTimeLine(QImage& image, const QPalette& palette, TimeLine* timeLine, const TimeLinePicture& picture);
