#pragma once
// The small, spaced-out, upper-case caption above a group of content: the
// given text in capitals, 10 px semibold with 1.2 px of letter spacing, in the
// palette's inkSoft. Main thread only.

#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class Eyebrow : public ThemedLabel {
    Q_OBJECT
public:
    explicit Eyebrow(const QString& text, QWidget* parent = nullptr);

    // Stores the caption; it is shown upper-cased.
    void setCaption(const QString& text);
};

}  // namespace tolm::ui
