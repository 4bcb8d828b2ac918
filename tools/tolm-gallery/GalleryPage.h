#pragma once
// The page the gallery's sections fill: a column of captioned rows on the
// palette's ground colour.

#include <QString>
#include <QWidget>

#include <initializer_list>

class QVBoxLayout;

namespace tolm::gallery {

class GalleryPage : public QWidget {
public:
    explicit GalleryPage(QWidget* parent = nullptr);

    // A section title across the page.
    void addHeading(const QString& title);
    // A caption above a row of widgets, laid out left to right at their own sizes.
    void addRow(const QString& caption, std::initializer_list<QWidget*> widgets);
    // A caption above one widget that takes the page's width.
    void addWide(const QString& caption, QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

// `widget` with a small caption centred under it, to name a state in a row.
QWidget* captioned(const QString& caption, QWidget* widget);

}  // namespace tolm::gallery
