/*
 * Loads the game's real first scene and walks it through the engine's type descriptions to find
 * references left unset. One test checks the UI manager's widget records field by field. The other
 * goes on to the main menu and resolves each stored button call to a target, a component type and
 * a method. Both tests are skipped when the content folder is not known.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace Halvex::v1::Managers::test {
namespace {

// Every reference inside `record` (a registered record at `p`): set, and for lists not empty.
void ExpectWired(const void* p, const engine::TypeDesc* type, const std::string& where) {
    for (const engine::FieldDesc* f : type->AllFields()) {
        void* field = f->access(const_cast<void*>(p));
        std::string name = where + "." + f->name;
        switch (f->type->kind) {
            case engine::FieldKind::ObjectRef: EXPECT_TRUE(f->type->getRef(field)) << name; break;
            case engine::FieldKind::Asset: EXPECT_TRUE(f->type->getAsset(field)) << name; break;
            case engine::FieldKind::List: {
                // An empty list counts as a failure, since the loop below would then check
                // nothing. Elements that are neither object references nor assets are only
                // counted, not examined.
                size_t n = f->type->listSize(field);
                EXPECT_GT(n, 0u) << name;
                for (size_t i = 0; i < n; ++i) {
                    void* e = f->type->listAt(field, i);
                    const engine::TypeDesc* et = f->type->element;
                    if (et->kind == engine::FieldKind::ObjectRef) {
                        EXPECT_TRUE(et->getRef(e)) << name << "[" << i << "]";
                    }
                    if (et->kind == engine::FieldKind::Asset) {
                        EXPECT_TRUE(et->getAsset(e)) << name << "[" << i << "]";
                    }
                }
                break;
            }
            // Plain values may hold anything, and a record nested inside this one is not descended
            // into.
            default: break;
        }
    }
}

TEST(BootScene, EveryWidgetRecordOfTheUIManagerIsWired) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    UIManager& u = boot.ui();
    int records = 0;
    for (const engine::FieldDesc* f : u.type()->AllFields()) {
        if (f->type->kind != engine::FieldKind::Record) continue;
        ExpectWired(f->access(&u), f->type, f->name);
        ++records;
    }
    // The fixed count catches a record that was added or removed, and a walk that matched no
    // fields; it has to change together with the UI manager's records.
    EXPECT_EQ(records, 18);
    EXPECT_NE(u.gameUI.js->GetComponentInChildren<engine::Joystick>(true), nullptr);
    EXPECT_EQ(u.winUI.stars.size(), 3u);
    EXPECT_EQ(u.waveUI.icons.size(), 2u);
    EXPECT_EQ(u.waveUI.waveRemainIcons.size(), 3u);
}

// Every button of the persistent canvas and of the menus calls a method that exists.
TEST(BootScene, EveryButtonCallsAnExistingMethod) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.LoadScene("MainMenu");
    boot.world.Step();
    ASSERT_EQ(boot.scene(), "MainMenu");
    int calls = 0;
    auto check = [&](engine::GameObject* root) {
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
            for (const engine::PersistentCall& c : b->onClick.persistentCalls) {
                SCOPED_TRACE(b->transform()->Path() + ": " + c.Describe());
                // A failed assertion leaves only the lambda, so the rest of this root's buttons
                // are skipped while the loops below go on to the next root.
                ASSERT_TRUE(c.target);
                const engine::TypeDesc* t = engine::TypeRegistry::Find(c.component);
                ASSERT_TRUE(t && c.target->GetComponent(t));
                EXPECT_TRUE(t->FindMethod(c.method));
                ++calls;
            }
    };
    for (engine::GameObject* root : boot.world.persistentScene()->roots) check(root);
    for (engine::GameObject* root : boot.world.activeScene()->roots) check(root);
    // Without this the test would pass on scenes whose buttons have no stored calls.
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
