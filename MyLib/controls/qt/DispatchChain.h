#pragma once
// A chain of class tests in which the first test an object passes decides. Each rule has the
// rank its class takes in the chain, so classes built elsewhere join at their own place.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/vcl/Components.h"

template <class... TArgs>
class TDispatchChain {
public:
    using TTest = std::function<bool(TComponent*)>;
    using TAction = std::function<void(TComponent*, TArgs...)>;

    void Add(int rank, TTest test, TAction action) {
        auto at = std::upper_bound(FRules.begin(), FRules.end(), rank,
                                   [](int r, const TRule& rule) { return r < rule.Rank; });
        FRules.insert(at, TRule{rank, std::move(test), std::move(action)});
    }
    // A rule for the class T (and its descendants).
    template <class T, class F>
    void AddClass(int rank, F action) {
        Add(
            rank, [](TComponent* c) { return dynamic_cast<T*>(c) != nullptr; },
            [action](TComponent* c, TArgs... args) { action(dynamic_cast<T*>(c), args...); });
    }
    // Runs the first rule whose test passes; false when none does.
    bool Run(TComponent* c, TArgs... args) const {
        for (const auto& rule : FRules)
            if (rule.Test(c)) {
                rule.Action(c, args...);
                return true;
            }
        return false;
    }

private:
    struct TRule {
        int Rank;
        TTest Test;
        TAction Action;
    };
    std::vector<TRule> FRules;
};
