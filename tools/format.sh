#!/usr/bin/env bash
# Lays out every C++ file under version control by .clang-format; with --check changes nothing and
# fails listing the files whose layout differs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != "--check" ]]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 20 clang-format -i --style=file
    exit 0
fi
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 1 sh -c \
    'clang-format --style=file --dry-run -Werror "$1" 2>/dev/null || echo "$1"' _ | sort)
if [[ -n "$bad" ]]; then
    echo "not laid out by .clang-format (tools/format.sh fixes them):"
    echo "$bad"
    exit 1
fi
