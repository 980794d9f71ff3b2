import QtQuick
import BrivelApp

// One icon of the application's icon set, drawn in one colour. Given its size
// as the source size, the image asks the icon provider for that size times the
// pixel ratio of the window it is in (again when the window moves to another
// screen) and draws it at that ratio, so it is never scaled up or down.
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
    sourceSize.width: size
    sourceSize.height: size
    source: name === "" ? "" : "image://icon/" + name + "?color=" + encodeURIComponent(String(color))
}
