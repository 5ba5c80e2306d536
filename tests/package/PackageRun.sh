#!/bin/sh
# The Debian package of an already built tree, as a user's machine would take it: made with cpack,
# unpacked with dpkg-deb into a scratch folder, its programs run from there, its desktop entry
# validated and its file type recognised through the installed MIME description.
# Usage: PackageRun.sh BUILD_FOLDER SCRATCH_FOLDER
set -eu
build=$1
scratch=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/packages"
# The package is made from the tree as built: nothing is compiled again.
(cd "$build" && cpack -G DEB -B "$scratch/packages" > "$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log" >&2
    fail "cpack did not make the package"
}
deb=$(ls "$scratch"/packages/solvane_*.deb 2> /dev/null | head -n 1)
[ -n "$deb" ] || fail "no solvane_*.deb in $scratch/packages"

# The dependencies were computed from the binaries, and carry what is loaded by name.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libsdl2 libopenal1 qt6-qpa-plugins; do
    echo "$depends" | grep -q "$needed" || fail "the package does not depend on $needed"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for file in lib/solvane/EaselTool lib/solvane/SolvaneViewer lib/solvane/libTarnFramework.so \
    lib/solvane/Plugins/SolvaneCore.so lib/solvane/Plugins/Atelier.so lib/solvane/platform.cfg \
    lib/solvane/tools/rc lib/solvane/tools/link lib/solvane/obj/Viewer.rc \
    share/applications/org.solvane.EaselTool.desktop share/mime/packages/org.solvane.EaselTool.xml \
    share/icons/hicolor/scalable/apps/org.solvane.EaselTool.svg \
    share/icons/hicolor/48x48/apps/org.solvane.EaselTool.png \
    share/icons/hicolor/256x256/mimetypes/application-x-solvane-project.png \
    share/icons/hicolor/scalable/mimetypes/application-x-solvane-project.svg; do
    [ -e "$usr/$file" ] || fail "the package has no $file"
done

# The unpacked programs run from where they were unpacked, through the links of bin/.
version=$("$usr/bin/EaselTool" --version) || fail "EaselTool --version failed"
echo "$version"
echo "$version" | grep -q "^EaselTool (Solvane) " || fail "unexpected version line: $version"
"$usr/bin/SolvaneViewer" --frames 1-1 --size 160x120 --output "$scratch/pictures" "$usr/share/solvane/demo.slv" ||
    fail "SolvaneViewer --frames 1-1 failed on the packaged demo"
[ -s "$scratch/pictures/frame-0001.png" ] || fail "no picture of frame 1"

desktop-file-validate "$usr/share/applications/org.solvane.EaselTool.desktop" || fail "desktop-file-validate"

# The file type, by name and by the container's first bytes, as the desktop of a user whose data
# folder holds the installed description sees it.
data="$scratch/data"
mkdir -p "$data/mime/packages"
cp "$usr/share/mime/packages/org.solvane.EaselTool.xml" "$data/mime/packages/"
update-mime-database "$data/mime"
cp "$usr/share/solvane/demo.slv" "$scratch/demo.slv"
cp "$usr/share/solvane/demo.slv" "$scratch/project-without-extension"
for file in "$scratch/demo.slv" "$scratch/project-without-extension"; do
    type=$(XDG_DATA_HOME="$data" xdg-mime query filetype "$file")
    [ "$type" = "application/x-solvane-project" ] || fail "xdg-mime calls $file $type"
done
echo "PASS"
