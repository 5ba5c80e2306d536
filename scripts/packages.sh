# Debian packages the build, the programs and the tests need; sourced by run.sh and test.sh.
SOLVANE_PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format clang
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libqt6opengl6-dev libx11-dev libxdamage-dev libxfixes-dev
    libgl-dev libglu1-mesa-dev libegl-dev libopengl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
    libsdl2-dev libopenal-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev libjpeg-dev libstb-dev
    xvfb xauth xdotool x11-apps x11-utils imagemagick e2fsprogs
    libassimp-dev assimp-testmodels assimp-utils alsa-utils sox libsndfile1-dev
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg
    dpkg-dev desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl qt6-qpa-plugins
)

# Installs whatever of SOLVANE_PACKAGES is missing (as root, through apt-get).
install_missing_packages() {
    local missing=()
    for package in "${SOLVANE_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
