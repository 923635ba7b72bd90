dynamic intrinsic class NetConnection
{
	var isConnected:Boolean;
	var uri:String;
	function NetConnection();
	function connect(targetURI:String):Boolean;
	function close():Void;
	function onStatus(infoObject:Object):Void;
}
