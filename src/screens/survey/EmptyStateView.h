#pragma once
// The empty state shown where a list has nothing to show: a large symbol, a
// title and a one-paragraph description, centred. Main thread only.

#include <QWidget>

#include <string_view>

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::screens {

class EmptyStateView : public QWidget {
public:
    EmptyStateView(const QString& title, std::string_view symbol, const QString& description,
                   QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

private:
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_description;
};

}  // namespace tolm::screens
