#pragma once
// An object of a scene: name, tag, shown/hidden state, a transform and components. Objects are owned
// by the runtime; everyone else holds a Handle. An object is shown in the world when it and all its
// parents are shown; hooks run only then. Children follow their parent into destruction.
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Vector.h"
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace brimoza {

class Runtime;

class Entity {
public:
    Entity(Runtime& runtime, std::string name, int scene);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    std::string name;
    std::string tag;

    // Local transform, relative to the parent. Rotation is in degrees, counter-clockwise.
    Vec3 Position() const { return m_position; }
    float Rotation() const { return m_rotation; }
    Vec3 Scale() const { return m_scale; }
    // Animations write their values every frame, also when they stand still: only a different value
    // counts as a change (the physics compares the same way).
    void SetPosition(Vec3 position) { Set(m_position, position); }
    void SetRotation(float degrees) { Set(m_rotation, degrees); }
    void SetScale(Vec3 scale) { Set(m_scale, scale); }
    // Moves on every change the physics must see: this object's transform, a parent's, a new parent,
    // and the settings of its body and colliders (they call NoteChange). A body whose object shows the
    // version it last looked at is left alone before the step: most objects of a level never change.
    std::uint64_t ChangeVersion() const { return m_changeVersion; }
    void NoteChange() { ++m_changeVersion; }

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    float WorldRotation() const;
    Vec2 WorldScale() const;

    Entity* Parent() const { return m_parent; }
    const std::vector<Entity*>& Children() const { return m_children; }
    // Moves this object under `parent` (or to the top when null), keeping its local transform.
    void SetParent(Entity* parent);
    Entity* FindChild(const std::string& childName) const;

    bool IsShownSelf() const { return m_shownSelf; }
    bool IsShown() const { return m_shownInWorld; }
    void SetShown(bool shown);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }

    bool IsDestroyed() const { return m_destroyed; }
    // One of its components hears OnLeftView: only then does the view test look at its sprites.
    bool HearsLeftView() const { return m_hearsLeftView; }
    bool IsKeptAlive() const;
    int Scene() const { return m_scene; }
    Runtime& World() const { return m_runtime; }
    Handle<Entity> GetHandle() { return Handle<Entity>(this, m_id); }

    template <class T, class... Args>
    T& Add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), StepHooksOf<T>());
        return added;
    }

    // A class nothing derives from is told by its type alone, a far cheaper test than a cast: the
    // controllers are looked for among all objects.
    template <class T>
    T* Get() const
    {
        for (auto& component : m_components) {
            if constexpr (std::is_final_v<T>) {
                const Component& held = *component;
                if (typeid(held) == typeid(T))
                    return static_cast<T*>(component.get());
            } else if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Depth first, this object included, hidden children included.
    template <class T>
    T* GetInChildren() const
    {
        if (auto* found = Get<T>())
            return found;
        for (Entity* child : m_children)
            if (auto* found = child->GetInChildren<T>())
                return found;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Runtime;
    void Attach(std::shared_ptr<Component> component, std::uint8_t stepHooks);
    void NotifyShownChange(bool nowShown);
    void MarkDestroyed();
    void RefreshShown();
    void DetachFromParent();
    template <class T>
    void Set(T& field, T value)
    {
        bool changed = field != value;
        field = value;
        if (changed)
            TransformChanged();
    }
    void TransformChanged();

    Runtime& m_runtime;
    ObjectId m_id { ObjectTable::Claim() };
    int m_scene;
    bool m_keptAlive { false };
    bool m_shownSelf { true };
    // Kept up to date on every change of a flag or a parent: the frame asks it of every object.
    bool m_shownInWorld { true };
    bool m_destroyed { false };
    bool m_waking { false };
    bool m_hearsLeftView { false };
    // Next to the flags above: the physics reads both of every object with a body before every step.
    std::uint64_t m_changeVersion { 0 };
    Vec3 m_position;
    float m_rotation { 0 };
    Vec3 m_scale { 1, 1, 1 };
    Entity* m_parent { nullptr };
    std::vector<Entity*> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
};

}
