intrinsic class System.security
{
	static var sandboxType:String;
	static function allowDomain(domain:String):Void;
	static function allowInsecureDomain(domain:String):Void;
	static function loadPolicyFile(url:String):Void;
}
