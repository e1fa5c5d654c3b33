#!/usr/bin/env bash
# Builds each layer probe of tests/layers in the build folder $1: the declared include must
# compile, and each undeclared one must fail because the header is not on the module's path.
set -u
build=$1
failures=0
probe() {  # probe NAME HEADER ok|missing
    local out
    out=$(cmake --build "$build" --target "$1" 2>&1)
    local status=$?
    if [ "$3" = ok ]; then
        if [ $status -eq 0 ]; then echo "ok: $1 builds"; else echo "FAILED: $1 should build"; echo "$out"; failures=$((failures + 1)); fi
    elif [ $status -ne 0 ] && grep -q "$2: No such file or directory" <<<"$out"; then
        echo "ok: $1 refused ($2 not on its path)"
    else
        echo "FAILED: $1 should fail for want of $2"; echo "$out"; failures=$((failures + 1))
    fi
}
probe physics_includes_core engine/core/GameObject.h ok
probe core_includes_physics engine/physics/Physics.h missing
probe engine_includes_game game/managers/GameManager.h missing
probe input_includes_nav engine/nav/NavMeshAgent.h missing
probe ui_includes_physics_detail engine/physics/detail/BulletWorld.h missing
probe demo_includes_managers game/managers/GameManager.h missing
exit $((failures > 0))
