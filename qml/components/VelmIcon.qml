import QtQuick
import BrivelApp

// One icon of the application's icon set, drawn in one colour. The picture is
// asked for at the screen's physical resolution so it is never scaled up.
Image {
    id: icon

    property string name: ""
    property color color: Theme.text
    property int size: 18

    width: size
    height: size
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
    // An item not yet on a screen reports a ratio of 0; it asks at ratio 1 until placed.
    sourceSize.width: Math.ceil(size * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))
    sourceSize.height: Math.ceil(size * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))
    source: name === "" ? "" : "image://icon/" + name + "?color=" + encodeURIComponent(String(color))
}
