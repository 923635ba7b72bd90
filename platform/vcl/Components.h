#pragma once
// Object, persistent and component bases: owner, name, owned components in creation order.
#include <string>
#include <vector>

#include "base/core/Errors.h"
#include "base/core/Set.h"

class EComponentError : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};

class TObject {
public:
    virtual ~TObject() = default;
};

class TPersistent : public TObject {
public:
    // The base assignment knows no source and raises the class library's conversion error.
    virtual void Assign(const TPersistent* source);
    virtual std::string ClassName() const { return "TPersistent"; }
};

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csFreeNotification };
using TComponentState = TSet<TComponentStateItem>;
enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Names are unique among an owner's components, compared without regard to case.
    virtual void SetName(const std::string& name);
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    int ComponentIndex() const;
    TComponent* FindComponent(const std::string& name) const;
    TComponentState ComponentState() const { return FState; }
    bool Destroying() const { return FState.Contains(csDestroying); }
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    // Frees every owned component, last created first.
    void DestroyComponents();
    // Building in code: BeginLoading marks this component, and every component it owns then or
    // later, as loading; EndLoading calls Loaded on each owned one (in creation order, their own
    // first) and then on this one. Setters may keep values for Loaded while loading.
    void BeginLoading();
    void EndLoading();
    bool Loading() const { return FState.Contains(csLoading); }
    std::intptr_t Tag = 0;

protected:
    virtual void Notification(TComponent* component, TOperation operation) {}
    // Ends loading; overrides call it first and then apply what was kept.
    virtual void Loaded() { FState.Exclude(csLoading); }
    // Marks this component and its owned ones as being destroyed.
    void BeginDestroy();

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    TComponentState FState;
};

bool SameText(const std::string& a, const std::string& b);
