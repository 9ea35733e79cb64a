#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace report {

// What a template asked for that the engine does not do, one line per
// object and thing ("mLogo: objeto TfrxPictureView ignorado"), each said
// once, in the order met.
class Issues {
public:
    void add(const QString &object, const QString &what);
    void add(const QString &line);
    void merge(const Issues &other);
    const QStringList &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The short list shown to the operator.
    QString summary(const QString &fileName) const;

private:
    QStringList m_lines;
    QSet<QString> m_seen;
};

}  // namespace report
