// PlayerStdImpl: the one player, shared as "Player".
#pragma once

#include <vector>

#include "Player.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"

class TARN_EXPORT PlayerStdImpl : public virtual StaticInstancePlugin,
                                  public virtual SharedObject,
                                  public virtual Player {
    TARN_SINGLE_INSTANCE_CLASS(PlayerStdImpl)
  public:
    // Each initialisation starts the player at frame 1.
    void Initialise() override { m_currentFrame = 1; }
    // Clearing the list releases the instances and renderables it held.
    void Uninitialise() override { m_renderList.clear(); }
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kPlayerName; }

    void SetFrame(int frame) override;
    int GetCurrentFrame() override { return m_currentFrame; }
    void ApplyViewTranslation() override;
    void Render(bool picking) override;
    Pointer<Instance> GetRenderedInstance(int index) override;

  private:
    struct RenderEntry {
        Pointer<Instance> instance;
        Pointer<Renderable> renderable;
        // Copied from GetRenderOrder when the list is built; BuildRenderList sorts by it.
        int order;
    };
    // The alive instances of the current frame with renderable members, lowest order first.
    void BuildRenderList();

    int m_currentFrame = 1;
    // An entry's index is its picking name in Render; GetRenderedInstance maps such an index back,
    // null when out of range.
    std::vector<RenderEntry> m_renderList;
};
