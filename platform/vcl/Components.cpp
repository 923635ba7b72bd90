/*
 * Keeps the owner tree: a component sits in its owner's FComponents and points back through
 * FOwner, and InsertComponent and RemoveComponent change both together. Destruction first marks
 * the whole branch csDestroying, then deletes children from the end of the list. Loading is marked
 * from the top down and ends from the bottom up.
 */
#include "platform/vcl/Components.h"

#include <algorithm>
#include <cctype>

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative char values, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void TPersistent::Assign(const TPersistent* source) {
    throw EComponentError("Cannot assign a " + (source ? source->ClassName() : std::string("nil")) + " to a " +
                          ClassName());
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    BeginDestroy();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeginDestroy() {
    if (FState.Contains(csDestroying)) return;
    FState.Include(csDestroying);
    for (TComponent* c : FComponents) c->BeginDestroy();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Unlinked first, so the child's destructor finds no owner and does not search this list
        // again.
        RemoveComponent(c);
        delete c;
    }
}

void TComponent::BeginLoading() {
    FState.Include(csLoading);
    for (TComponent* c : FComponents) c->BeginLoading();
}

void TComponent::EndLoading() {
    if (!Loading()) return;
    // Walks a copy, since a Loaded override may add components and so invalidate iterators.
    for (TComponent* c : std::vector<TComponent*>(FComponents)) c->EndLoading();
    Loaded();
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c->FOwner == this) return;
    if (c->FOwner) c->FOwner->RemoveComponent(c);
    if (!c->FName.empty() && FindComponent(c->FName))
        throw EComponentError("A component named " + c->FName + " already exists");
    FComponents.push_back(c);
    c->FOwner = this;
    // Unmarked, a late child would be skipped by EndLoading and miss its Loaded call.
    if (Loading()) c->BeginLoading();
    Notification(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it == FComponents.end()) return;
    // Told before the unlinking, so the component is still in the list during Notification.
    Notification(c, opRemove);
    FComponents.erase(it);
    c->FOwner = nullptr;
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto it = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
    return static_cast<int>(it - FOwner->FComponents.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::SetName(const std::string& name) {
    if (name == FName) return;
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        // Finding itself is allowed, so button1 can be renamed Button1.
        if (other && other != this) throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
}
