#pragma once
// The one instance of a platform service that the program uses, replaceable by a test double.
#include <functional>
#include <memory>
#include <utility>

template <class I>
class TServiceSlot {
public:
    explicit TServiceSlot(std::function<std::unique_ptr<I>()> makeDefault) : FMakeDefault(std::move(makeDefault)) {}

    // The service in use; the real one is made on first use. GUI thread only.
    I& Get() {
        if (!FService) FService = FMakeDefault();
        return *FService;
    }
    // Puts another service in place (nullptr: the real one again, made on next use); answers the old one.
    std::unique_ptr<I> Replace(std::unique_ptr<I> service) { return std::exchange(FService, std::move(service)); }

private:
    std::function<std::unique_ptr<I>()> FMakeDefault;
    std::unique_ptr<I> FService;
};

// Puts a double into a slot for the length of a scope (a test) and gives the slot its old service back.
template <class I, class D>
class TServiceOverride {
public:
    TServiceOverride(TServiceSlot<I>& slot, std::unique_ptr<D> service) : FSlot(slot), FDouble(service.get()) {
        FOld = FSlot.Replace(std::move(service));
    }
    ~TServiceOverride() { FSlot.Replace(std::move(FOld)); }
    TServiceOverride(const TServiceOverride&) = delete;
    TServiceOverride& operator=(const TServiceOverride&) = delete;
    D& operator*() const { return *FDouble; }
    D* operator->() const { return FDouble; }

private:
    TServiceSlot<I>& FSlot;
    D* FDouble;
    std::unique_ptr<I> FOld;
};
