#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace core {

// Why a job did not do its work. `message` is the reason in the operator's
// words (a table missing or damaged, a write refused). `findings` are what
// the operator must read besides: warnings found before it stopped, or the
// text of the job's own rule that stopped it, as the window's box shows it
// (`message` may then be empty).
struct Refusal {
    QString message;
    QStringList findings;
};

// A job stopped by its own rule: the rule's text is what the operator reads.
inline Refusal refusedBy(const QString &rule)
{
    return Refusal{QString(), {rule}};
}

// What a job gives back: its result, possibly with findings the operator
// must see (validation rules that failed, entries left out, tables a check
// found damaged), or a refusal and no result. A failure of the payroll or of
// the files becomes a refusal at the job's boundary (guarded); programming
// errors stay exceptions.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value, QStringList findings = {}) : m_value(std::move(value)), m_findings(std::move(findings)) { }
    Outcome(Refusal refusal) : m_refusal(std::move(refusal.message)), m_findings(std::move(refusal.findings)) { }

    bool refused() const { return !m_value.has_value(); }
    bool hasFindings() const { return !m_findings.isEmpty(); }
    // The reason of a refusal; empty when done, or when the findings say why.
    const QString &refusal() const { return m_refusal; }
    const QStringList &findings() const { return m_findings; }
    // Everything the operator must read, in order: the findings, then the
    // reason of a refusal.
    QStringList told() const { return m_refusal.isEmpty() ? m_findings : m_findings + QStringList{m_refusal}; }
    // A refusal as it is, to be passed on as another job's.
    Refusal why() const { return Refusal{m_refusal, m_findings}; }

    // The result; only when not refused.
    T &value()
    {
        Q_ASSERT(m_value);
        return *m_value;
    }
    const T &value() const
    {
        Q_ASSERT(m_value);
        return *m_value;
    }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::optional<T> m_value;
    QString m_refusal;
    QStringList m_findings;
};

// The result of a job that gives nothing but its findings.
struct Done { };

namespace detail {
template <typename R>
struct OutcomeOf {
    using type = Outcome<R>;
};
template <>
struct OutcomeOf<void> {
    using type = Outcome<Done>;
};
template <typename T>
struct OutcomeOf<Outcome<T>> {
    using type = Outcome<T>;
};
}  // namespace detail

// Runs `job` as a job's boundary: a failure of the data or the files it
// reads or writes (a std::runtime_error: the payroll's DatabaseError, a date
// the text does not hold, a refused write) becomes a refusal with its
// message. Programming errors (std::logic_error) go on up. A job that
// returns an Outcome gives it as it is; one that returns a plain value (or
// nothing) gives it as its result.
template <typename Job>
auto guarded(Job &&job)
{
    using Result = std::invoke_result_t<Job &>;
    using Guarded = typename detail::OutcomeOf<Result>::type;
    try {
        if constexpr (std::is_void_v<Result>) {
            job();
            return Guarded(Done{});
        } else {
            return Guarded(job());
        }
    } catch (const std::runtime_error &e) {
        return Guarded(Refusal{QString::fromUtf8(e.what()), {}});
    }
}

}  // namespace core
