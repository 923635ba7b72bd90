intrinsic class XMLNode
{
	var attributes:Object;
	var childNodes:Array;
	var firstChild:XMLNode;
	var lastChild:XMLNode;
	var localName:String;
	var namespaceURI:String;
	var nextSibling:XMLNode;
	var nodeName:String;
	var nodeType:Number;
	var nodeValue:String;
	var parentNode:XMLNode;
	var prefix:String;
	var previousSibling:XMLNode;
	function XMLNode(type:Number, value:String);
	function appendChild(newChild:XMLNode):Void;
	function cloneNode(deep:Boolean):XMLNode;
	function getNamespaceForPrefix(prefix:String):String;
	function getPrefixForNamespace(nsURI:String):String;
	function hasChildNodes():Boolean;
	function insertBefore(newChild:XMLNode, insertPoint:XMLNode):Void;
	function removeNode():Void;
	function toString():String;
}
