#pragma once

namespace brivel {

// A controller that holds what the signed-in account sees. The backend keeps
// every one of them in one ordered list (Backend::sessionControllers()) and
// resets each when the session ends, so the next account starts from empty.
// Every list on the paged engine already is one; any other controller joins
// by deriving from it beside QObject and by being added to the list where
// the backend creates it:
//
//     class FiguresController : public QObject, public SessionOwned
//     {
//         Q_OBJECT
//     public:
//         void reset() override;   // empty every figure, m_loads.endSession()
//     };
//
//     // in Backend::Backend(), in order of creation:
//     m_figures = std::make_unique<FiguresController>(m_api.get());
//     m_sessionControllers.append(m_figures.get());
class SessionOwned
{
public:
    virtual ~SessionOwned() = default;

    // Forgets everything of the ended session (rows, figures, texts, links,
    // a running action, choices made), stops its polling and drops every
    // reply still on its way (ReplyGuard::endSession()).
    virtual void reset() = 0;
};

} // namespace brivel
