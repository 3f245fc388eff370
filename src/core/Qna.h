#pragma once
// The buying buttons' way to pose a question: first its kind by name, then its value.
#include <string>

#include "platform/Object.h"

class Qna final : public pd::Component {
public:
    /// The newest Qna (no duplicate check).
    static inline pd::Ref<Qna> Instance;

    void awake() override { Instance = this; }
    /// Sets the kind of the next question by its qnaList name ("nono" in the log and None for an unknown one).
    void qna1(const std::string& qnaString);
    void ONCLICK_qna1(const std::string& qnaString) { qna1(qnaString); }
    /// Poses the question with this value.
    void qna2(const std::string& qnaString2);
    void ONCLICK_qna2(const std::string& qnaString2) { qna2(qnaString2); }
};
