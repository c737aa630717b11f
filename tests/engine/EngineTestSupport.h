#pragma once
// Shared fixtures and probe nodes of the engine core tests.

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace enginetest {

using engine::Node;
using engine::RefPtr;
using engine::Scene;

constexpr float kFrame = 1.f / 60.f;

// A director with nothing installed yet; destroyed after every test.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { director = engine::Director::getInstance(); }
    void TearDown() override { engine::Director::destroyInstance(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            director->stepFrame();
        }
    }

    engine::Director* director = nullptr;
};

// A director running a plain scene (installed by one frame).
class SceneTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame();
    }
    void TearDown() override {
        DirectorTest::TearDown();
        scene.reset();
    }
    // A running child of the scene.
    RefPtr<Node> addNode(Node* parent = nullptr, int z = 0) {
        auto n = Node::create();
        (parent ? parent : scene.get())->addChild(n, z);
        return n;
    }

    RefPtr<Scene> scene;
};

// Logs its life hooks as "<name>:<hook>" into a shared log.
template <class Base> class Hooked : public Base {
public:
    static RefPtr<Hooked> create(std::string name, std::vector<std::string>* log) {
        auto n = engine::createObject<Hooked>();
        n->m_hookName = std::move(name);
        n->m_log = log;
        return n;
    }
    void onEnter() override {
        record("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("entered");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("exiting");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        record("exit");
        Base::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Base::cleanup();
    }

private:
    void record(const char* hook) {
        if (m_log) {
            m_log->push_back(m_hookName + ":" + hook);
        }
    }
    std::string m_hookName;
    std::vector<std::string>* m_log = nullptr;
};

// Draws one untextured quad over its content box in the colour and opacity it displays, logs
// its name when drawn, and runs an optional hook from inside draw().
class Probe : public Node {
public:
    static RefPtr<Probe> create(std::string name, std::vector<std::string>* drawn = nullptr) {
        auto p = engine::createObject<Probe>();
        p->m_probeName = std::move(name);
        p->m_drawn = drawn;
        p->setContentSize(engine::Size(10.f, 10.f));
        return p;
    }
    std::function<void()> onDraw;

    void draw(engine::DrawList& list, const DrawState& state) override {
        if (m_drawn) {
            m_drawn->push_back(m_probeName);
        }
        const engine::Size s = getContentSize();
        const engine::Vec2 local[4] = {{0.f, 0.f}, {s.width, 0.f}, {s.width, s.height}, {0.f, s.height}};
        engine::Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = state.nodeToWorld.apply(local[i]);
        }
        const engine::Vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
        list.addQuad(nullptr, corners, uvs, engine::Color4B(state.color, state.opacity));
        if (onDraw) {
            auto hook = onDraw; // the hook may remove this node
            hook();
        }
    }

private:
    std::string m_probeName;
    std::vector<std::string>* m_drawn = nullptr;
};

// Sets a flag when it is deleted.
class Tracked : public Node {
public:
    static RefPtr<Tracked> create(bool* deleted) {
        auto n = engine::createObject<Tracked>();
        n->m_deleted = deleted;
        return n;
    }
    ~Tracked() override {
        if (m_deleted) {
            *m_deleted = true;
        }
    }

private:
    bool* m_deleted = nullptr;
};

} // namespace enginetest
