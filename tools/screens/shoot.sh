#!/usr/bin/env bash
# Pictures of every panel and dialog, and of runs of the three stages, at three screen shapes in
# English and Korean, for looking at by eye:  tools/screens/shoot.sh OUT_DIR [BINARY]
# Headless (the software renderer): needs no display. OUT_DIR/<W>x<H>_<Language>/NAME.png
set -euo pipefail
out=${1:?usage: shoot.sh OUT_DIR [BINARY]}
bin=${2:-build/release/pawdash}
sizes=${SIZES:-"1024x768 1920x1080 2560x1080"}
languages=${LANGUAGES:-"English Korean"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# the lobby and every panel, one after the other; frame numbers leave each panel half a second to settle
lobby_script() {
    local d=$1
    cat <<S
at 10 tap Canvas/Skip
at 130 screenshot $d/lobby.png
at 140 tap Lobby/PlayButton
at 180 screenshot $d/panel_stages.png
at 190 tap Canvas_common/Playgame/Body/Stage3/Unlock
at 230 screenshot $d/question_unlock_stage.png
at 240 tap Canvas_common/Qna/Body/Ok
at 280 screenshot $d/notice_not_enough_diamonds.png
at 290 key escape
at 300 key escape
at 310 tap Lobby/DogsButton
at 350 screenshot $d/panel_dogs.png
at 360 tap Canvas_common/Dogs/Body/Beagle/Buy
at 400 screenshot $d/question_buy_dog.png
at 410 key escape
at 420 key escape
at 430 tap Lobby/UpgradeButton
at 470 screenshot $d/panel_upgrade.png
at 480 tap Canvas_common/Upgrade/Body/LevelUp
at 520 screenshot $d/question_level_up.png
at 530 tap Canvas_common/Qna/Body/Ok
at 570 screenshot $d/notice_level_up.png
at 580 key escape
at 590 key escape
at 600 tap Lobby/ShopButton
at 640 screenshot $d/panel_shop.png
at 650 key escape
at 660 tap Lobby/AchievementButton
at 700 screenshot $d/panel_achievements.png
at 710 key escape
at 720 tap TopBar/Bar/Settings
at 760 screenshot $d/panel_settings.png
at 770 key escape
at 780 tap TopBar/Bar/GoldsShop
at 820 screenshot $d/panel_golds_shop.png
at 830 tap Canvas_common/GoldsShop/Body/List/Content/Pack1/Buy
at 870 screenshot $d/question_golds_pack.png
at 880 key escape
at 890 key escape
at 900 tap Lobby/Badge/Rename
at 910 text "rex"
at 940 screenshot $d/dialog_name.png
at 950 key escape
at 960 key escape
at 1000 screenshot $d/panel_exit.png
at 1010 tap Canvas_common/PreExit/Body/Close
at 1020 tap Lobby/WatchAdButton
at 1060 screenshot $d/question_watch_video.png
at 1070 tap Canvas_common/Qna/Body/Ok
at 1130 screenshot $d/advert.png
at 2500 screenshot $d/notice_diamonds.png
at 2510 quit
S
}

# a run left to itself: the first pit ends it; a throw, a pause and the leave question on the way
lost_run_script() {
    local d=$1 s=$2
    cat <<S
at 240 screenshot $d/run${s}_start.png
at 300 key space
at 306 screenshot $d/run${s}_recharge.png
at 420 screenshot $d/run${s}_ready.png
at 450 key escape
at 480 screenshot $d/run${s}_pause.png
at 490 tap PlayCanvas/resumeWindow/Body/Lobby
at 520 screenshot $d/run${s}_leave_question.png
at 530 tap PlayCanvas/resumeWindow/leaveConfirm/Body/Stay
at 540 tap PlayCanvas/resumeWindow/Body/Resume
at 2850 screenshot $d/run${s}_gameover.png
at 3250 screenshot $d/run${s}_results.png
at 3260 quit
S
}

for size in $sizes; do
    for lang in $languages; do
        d=$out/${size}_$lang
        mkdir -p "$d"
        save=$tmp/save_${size}_$lang
        mkdir -p "$save"
        lobby_script "$d" >"$tmp/lobby.txt"
        "$bin" --headless --size "$size" --language "$lang" --seed 3 --save-dir "$save" --script "$tmp/lobby.txt" \
            >/dev/null 2>&1 || echo "lobby $size $lang: exit $?"
        for s in 1 2 3; do
            lost_run_script "$d" "$s" >"$tmp/run.txt"
            rm -rf "$save" && mkdir -p "$save"
            "$bin" --headless --size "$size" --language "$lang" --seed 3 --save-dir "$save" --stage "$s" \
                --script "$tmp/run.txt" >/dev/null 2>&1 || echo "run $s $size $lang: exit $?"
        done
        # a clear at the highest level, played by the autopilot, with a picture every few seconds
        rm -rf "$save" && mkdir -p "$save"
        shots=()
        for f in 600 1200 1800 2400 3000; do shots+=(--screenshot "$f:$d/clear_run_$f.png"); done
        "$bin" --headless --size "$size" --language "$lang" --seed 3 --save-dir "$save" --stage 2 --level 50 \
            --autopilot "${shots[@]}" --report "$tmp/clear.json" >/dev/null 2>&1 || echo "clear $size $lang: exit $?"
        frame=$(python3 -c "import json;print(json.load(open('$tmp/clear.json'))['frame'])")
        rm -rf "$save" && mkdir -p "$save"
        "$bin" --headless --size "$size" --language "$lang" --seed 3 --save-dir "$save" --stage 2 --level 50 \
            --autopilot --screenshot "$((frame - 60)):$d/clear_results.png" --screenshot \
            "$((frame - 300)):$d/clear_banner.png" >/dev/null 2>&1 || true
    done
done
echo "pictures in $out"
