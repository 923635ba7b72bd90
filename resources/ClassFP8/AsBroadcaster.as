intrinsic class AsBroadcaster
{
	static function initialize(obj:Object):Void;
	function addListener(listener:Object):Boolean;
	function removeListener(listener:Object):Boolean;
	function broadcastMessage(eventName:String):Void;
}
